// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// The puzzle's program in a web page: the browser's own check boxes and
// read-out, laid out by the page's markup (page_maker.cpp), driven by the
// same core as the desktop window. The few lines of JavaScript below only
// connect the page's elements and events to it.
#include <emscripten.h>

#include <cstddef>
#include <string>

#include "accessible_texts.h"
#include "box_values.h"
#include "puzzle_content.h"

namespace {

using velmarin::BoxCount;
using velmarin::BoxIndex;
using velmarin::BoxState;

// The JavaScript of these EM_JS functions is laid out by hand:
// clang-format off

// The page's own elements, found in the grid's cells in document order,
// which is the grid's order, row by row: nothing in the page tells which
// box is which. Indeterminate is the browser's third state.
EM_JS(void, FindElements, (), {
    Module.cells = document.querySelectorAll('.cells input');
    Module.readout = document.querySelector('.readout');
    Module.spoken = document.querySelector('.spoken');
});

EM_JS(int, CellState, (int cell), {
    const box = Module.cells[cell];
    return box.indeterminate ? 2 : (box.checked ? 1 : 0);
});

// Each sum is told as a line of its own, put in the place of the last:
// screen readers speak a live region's new lines.
EM_JS(void, ShowSum, (const char* readout, const char* said), {
    Module.readout.value = UTF8ToString(readout);
    if (said) {
        const line = document.createElement('div');
        line.textContent = UTF8ToString(said);
        Module.spoken.replaceChildren(line);
    }
});

// Focus goes to a cell's box, or to the read-out (cell -1); the boxes'
// own order in the document is left as it is.
EM_JS(void, FocusOn, (int cell), {
    (cell < 0 ? Module.readout : Module.cells[cell]).focus();
});

EM_JS(int, NothingHasTheFocus, (),
      { return !document.activeElement || document.activeElement === document.body; });

// Every change of a box, whatever made it (a click, a tap on its cell, the
// space bar, a screen reader's action), and every Tab, go to the program.
// A Tab it does not take leaves the page: the browser's own Tab order would
// visit the boxes by their place, so they leave it while the browser moves
// on.
EM_JS(void, Listen, (), {
    const group = document.querySelector('.boxes');
    group.addEventListener('change', () => Module._OnBoxClick());
    group.addEventListener('keydown', (event) => {
        if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
        const cell = Array.prototype.indexOf.call(Module.cells, event.target);
        if (Module._OnTab(cell, event.shiftKey)) {
            event.preventDefault();
            return;
        }
        for (const box of Module.cells) box.tabIndex = -1;
        setTimeout(() => { for (const box of Module.cells) box.removeAttribute('tabindex'); });
    });
});

// clang-format on

// The page's one table, as the window has its own.
velmarin::BoxValueTable values;

BoxState StateOfBox(BoxIndex index)
{
    return static_cast<BoxState>(CellState(velmarin::CellOfBox(index)));
}

// Shows the sum in the read-out and tells screen readers of it; that none
// is ticked, only when told to.
void ShowSumOfChecked(bool toldWhenNoneTicked)
{
    const double sum = velmarin::SumOfChecked(values, StateOfBox);
    const std::string text = velmarin::SumText(sum);
    const std::string said =
        velmarin::SumAnnouncement(text, sum == static_cast<double>(velmarin::PuzzleTarget));
    ShowSum(text.c_str(), sum != 0.0 || toldWhenNoneTicked ? said.c_str() : nullptr);
}

}  // namespace

extern "C" {

// Every click sums all boxes afresh, whichever one was clicked, and tells
// screen readers the new sum, while their focus stays on the box.
EMSCRIPTEN_KEEPALIVE void OnBoxClick() { ShowSumOfChecked(true); }

// Focus walks the boxes in index order, not in the scrambled order of the
// grid, then reaches the read-out, and back again. Where it goes from a
// cell (-1 for the read-out); 0 where it leaves the puzzle.
EMSCRIPTEN_KEEPALIVE int OnTab(int cell, int backwards)
{
    if (cell < -1 || cell >= BoxCount) {
        return 0;
    }
    const BoxIndex from =
        cell < 0 ? BoxCount : velmarin::CellOrder.at(static_cast<std::size_t>(cell));
    const BoxIndex to = backwards ? from - 1 : from + 1;
    if (to < 0 || to > BoxCount) {
        return 0;
    }
    FocusOn(to == BoxCount ? -1 : velmarin::CellOfBox(to));
    return 1;
}

}  // extern "C"

int main()
{
    velmarin::FillBoxValues(values);
    FindElements();
    Listen();
    // The page shows and plays before the program arrives: boxes ticked
    // meanwhile count, and the first box takes the focus unless the player
    // has put it elsewhere.
    if (NothingHasTheFocus()) {
        FocusOn(velmarin::CellOfBox(0));
    }
    ShowSumOfChecked(false);
}
