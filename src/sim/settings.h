#pragma once
// What the rules take from outside a shift: the screen size the airport is played at and
// the options that change the rules. The program fills it from the player's options when a
// shift starts (app/shift_settings.h); tests and the trace tool fill it themselves. The
// defaults are the options' own defaults.

struct SimSettings {
    int screenWidth = 800;  // 800 or 1024: the grid cell's size and the storm pictures there are
    int autoSelect = 0;     // a plane that enters is selected on the radar at once
    int stormTrak = 1;      // outside Easy: +300 bonus (the storms themselves come with the skill)
    int directEntry = 1;    // edge entries fly direct to their destination; -100 bonus outside Easy
    int customPlanes = 25;  // the Custom level's planes (limited by whoever fills this)
    int customSched = 2100; // the Custom level's shift length, game seconds
    int customBonus = 475;  // the Custom level's bonus points
    // 1 in an airspace played ahead to see what would happen: its rules say nothing to the
    // ticker, the voices, the lamps, the radar or the strips, and build no radio lines.
    int quiet = 0;
};
