#pragma once
// Selecting a plane by its flight strip: a click on a row's selector, and the Down and Up
// keys that move the selection one row down or up the strips.

// True when row `row` may be selected: a shift runs and the row shows a plane that is more
// than only announced. The main window asks it for its clicks and cursor.
bool stripRowSelectable(int row);

// Selects the plane of row `row` (a click on its selector): the select click, the old row
// out, the new one lit, the plane selected and shown in the control panel. An empty row
// only empties the panel. Called by the main window for a selectable row.
void selectStripRow(int row);

// The Down key: the plane of the row below the lit one (row 1 when none is lit), scrolling
// the strips when the lit row is the last. Nothing happens at an empty row or one that may
// not be selected.
void selectNextPlane();

// The Up key: the plane of the row above the lit one. Nothing happens at the top row or
// when the row above may not be selected (the announced planes stand above the others).
void selectPreviousPlane();

// Scrolls the strips `rows` rows: -1 up, 1 down (the scroll arrows beside the panel).
void scrollStrips(int rows);
