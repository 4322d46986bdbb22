/*
 * Turns a table id into the list of keys and the command numbers they send, built afresh on each
 * call.
 */
#include "resources/accelerators.h"

#include "platform/windows/keys.h"

namespace {

// Marks an entry as a virtual key rather than a character, so 'F' means the F key whether or not
// it would type a capital.
constexpr uint8_t V = ui::FVIRTKEY;

ui::AcceleratorTable mainTable() {
    using namespace wm;
    // Modifiers are part of the match: F alone sends 4042 but Alt+F sends 500, and S sends 4040
    // but Ctrl+S sends 4006. A new entry must differ from the others in key or modifiers.
    return {
        {V, '1', 4112},  // the replay's speeds: 1x, 2x, 4x, 8x
        {V, '2', 4113},
        {V, '3', 4114},
        {V, '4', 4115},
        {V, 'F', 4042},
        {V, 'H', 4044},
        {V | ui::FALT, 'F', 500},
        {V, 'N', 4041},
        {V | ui::FALT, 'O', 501},
        {V, 'S', 4040},
        {V | ui::FCONTROL, 'S', 4006},
        {V, VK_ADD, 4039},
        {V, VK_DIVIDE, 4036},
        {V, VK_DOWN, 4034},
        {V, VK_ESCAPE, 4013},
        {V | ui::FALT, VK_F4, 4003},
        {V, VK_MULTIPLY, 4037},
        {V, VK_SUBTRACT, 4038},
        {V, VK_NUMPAD1, 4030},
        {V, VK_NUMPAD2, 4029},
        {V, VK_NUMPAD3, 4028},
        {V, VK_NUMPAD4, 4031},
        {V, VK_NUMPAD5, 4033},
        {V, VK_NUMPAD6, 4027},
        {V, VK_NUMPAD7, 4032},
        {V, VK_NUMPAD8, 4026},
        {V, VK_NUMPAD9, 3},
        {V, VK_PAUSE, 4014},
        {V, VK_RETURN, 506},
        {V, VK_SPACE, 4043},
        {V, VK_UP, 4035},
    };
}

}  // namespace

ui::AcceleratorTable loadAccelerators(int id) {
    if (id == ACCELERATORS_MAIN) return mainTable();
    return {};
}
