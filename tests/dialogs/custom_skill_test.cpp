// Custom Skill Level Setup, opened by OK in New Game while Custom is chosen: its fields,
// Calculate, and the checks of its OK.
#include "dialog_driver.h"
#include "dialogs/custom_skill.h"
#include "sim/airspace.h"
#include "support/options.h"

namespace {

using namespace drive;

enum : int { PLANES = 1015, MINUTES = 1016, BONUS = 1017, CALCULATE = 1014 };

struct CustomCase {
    const char* planes;
    const char* minutes;
    int message;  // 0: accepted
    friend std::ostream& operator<<(std::ostream& out, const CustomCase& c) {
        return out << '"' << c.planes << "\" planes in \"" << c.minutes << "\" minutes";
    }
};

struct CustomSkillTest : DialogsFixture, ::testing::WithParamInterface<CustomCase> {
    void SetUp() override {
        DialogsFixture::SetUp();
        writeOptionsFile("CustomPlanes=20\nCustomSched=1500\nCustomBonus=5\n[Game]\nSkill=4\nName=Kim\n");
    }
    // Types the two numbers over what the fields hold, then presses OK. Keys go to the
    // control that has the focus when they are pressed: one step for each field.
    static std::vector<std::function<void()>> typeAndConfirm(std::string planes, std::string minutes) {
        // Each field has its whole text selected when it gets the focus; Delete empties it.
        auto typeOver = [](const std::string& text) {
            if (text.empty()) headless::pressKey(wm::VK_DELETE);
            headless::typeText(text);
        };
        return {[planes, typeOver] {
                    typeOver(planes);
                    tab();
                },
                [minutes, typeOver] {
                    typeOver(minutes);
                    enter();
                }};
    }
    void add(std::vector<std::function<void()>> more) { steps.insert(steps.end(), more.begin(), more.end()); }
};

TEST_P(CustomSkillTest, OkChecksPlanesMinutesAndPlanesPerMinute) {
    const CustomCase c = GetParam();
    std::string still;
    steps = {fileMenu, pickNewGame, enter};
    add(typeAndConfirm(c.planes, c.minutes));
    add({[&] {
                 still = topCaption();
                 if (still == "Custom Skill Level Setup") escape();  // back to New Game
             },
         [&] {
             if (topCaption() == "New Game") escape();
         },
         altF4});
    EXPECT_EQ(run(), 0);
    if (c.message == 0) {
        EXPECT_TRUE(shown.size() <= 1);  // only the question when leaving the running shift
        const int planes = std::atoi(c.planes), seconds = std::atoi(c.minutes) * 60;
        EXPECT_EQ(CustomPlanes, planes);
        EXPECT_EQ(CustomSched, seconds);
        EXPECT_EQ(CustomBonus, bonusFor(planes, seconds));
        EXPECT_EQ(airspace.planeCount, planes);
        EXPECT_EQ(airspace.shiftLength, seconds);
    } else {
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[0], formatMessage(c.message));
        EXPECT_EQ(still, "Custom Skill Level Setup");
        // Cancel after the refusal changes nothing.
        EXPECT_EQ(CustomPlanes, 20);
        EXPECT_EQ(CustomSched, 1500);
        EXPECT_EQ(CustomBonus, 5);
        EXPECT_EQ(readProfileString(iniFile(), "Game", "Name", "(none)"), "Kim");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomSkillTest,
                         ::testing::Values(CustomCase{"99", "25", 0}, CustomCase{"40", "10", 0},
                                           CustomCase{"1", "120", 0}, CustomCase{"101", "30", 37},
                                           CustomCase{"0", "30", 37}, CustomCase{"", "30", 37},
                                           CustomCase{"12x", "30", 37}, CustomCase{"41", "10", 40},
                                           CustomCase{"10", "0", 38}, CustomCase{"10", "121", 38},
                                           CustomCase{"10", "99999999999", 38}),
                         [](const auto& info) {
                             return "planes" + std::string(info.param.planes) + "_minutes" + info.param.minutes;
                         });

using CustomSkillFieldsTest = CustomSkillTest;

TEST_F(CustomSkillFieldsTest, OpensWithTheOptionsCalculatesAndShowsMinutesAgain) {
    std::string planes, minutes, bonus, calculated, afterTyping, minutesAgain;
    bool planesFocused = false;
    steps = {fileMenu, pickNewGame, enter,
             [&] {
                 planes = text(PLANES);
                 minutes = text(MINUTES);
                 bonus = text(BONUS);
                 planesFocused = wm::focus() == item(PLANES);
                 headless::typeText("40");
                 tab();
             },
             [] {
                 headless::typeText("40");
                 click(CALCULATE);
             },
             [&] {
                 calculated = text(BONUS);
                 click(BONUS);
                 headless::typeText("12");  // the bonus field takes nothing
             },
             [&] {
                 afterTyping = text(BONUS);
                 escape();  // nothing stored
             },
             enter};
    add(typeAndConfirm("12", "10"));
    // The shift runs; a new game asks message 5 (OK), then Custom again.
    add({fileMenu, pickNewGame, enter,
         [&] {
             minutesAgain = text(MINUTES);
             escape();
         },
         escape, altF4});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(planes, "20");
    EXPECT_EQ(minutes, "25");
    EXPECT_EQ(bonus, "5");
    EXPECT_TRUE(planesFocused);
    EXPECT_EQ(calculated, std::to_string(bonusFor(40, 2400)));
    EXPECT_EQ(afterTyping, calculated);
    EXPECT_EQ(CustomPlanes, 12);
    EXPECT_EQ(CustomSched, 600);
    EXPECT_EQ(CustomBonus, bonusFor(12, 600));
    EXPECT_EQ(minutesAgain, "10");
}

TEST(CustomNumberTest, OnlyPlainDecimalNumbersCount) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"", 0}, {"0", 0}, {"99", 99}, {"007", 7}, {"-5", 0}, {"12x", 0}, {" 12", 0}, {"1e3", 0},
                 {"99999999999999999999", 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(readCustomNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
