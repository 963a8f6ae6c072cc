// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// Writes the web page's markup from the puzzle's own tables, when the page
// is built: the task, the grid's boxes named by their places, the read-out
// and the window's layout in twips. The page then shows and plays at once,
// before its program has arrived.
//
//   page_maker TEMPLATE PAGE
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "accessible_texts.h"
#include "puzzle_content.h"
#include "window_layout.h"

namespace {

using namespace velmarin;

std::string Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The window's measures, as the style's custom properties: unitless twips,
// which the page multiplies by the size of one twip at the window's size.
std::string Layout()
{
    std::ostringstream css;
    const auto twips = [&css](const char* name, int value) {
        css << "--" << name << ':' << value << ';';
    };
    constexpr int TwipsPerPixel = TwipsPerInch / 96;
    twips("width", ClientArea.width);
    twips("height", ClientArea.height);
    css << "--desktop-width:" << ClientArea.width / TwipsPerPixel << "px;";
    twips("task-left", TaskLabelRect.left);
    twips("task-top", TaskLabelRect.top);
    twips("task-width", TaskLabelRect.width);
    // The task keeps clear of the grid's top row, which its label overlaps.
    twips("task-height", GridTop - TaskLabelRect.top);
    // As large as fits five lines of the widest common sans serif fonts:
    // 7.5 points at the desktop's size.
    twips("task-font", 150);
    twips("grid-left", GridLeft);
    twips("grid-top", GridTop);
    twips("columns", GridColumns);
    twips("pitch", GridPitch);
    twips("box", BoxSide);
    twips("readout-left", ReadoutRect.left - GridLeft);
    twips("readout-top", ReadoutRect.top - GridTop);
    twips("readout-width", ReadoutRect.width);
    twips("readout-height", ReadoutRect.height);
    twips("readout-font", static_cast<int>(ReadoutPoints * TwipsPerInch / 72));
    css << "--readout-family:\"" << ReadoutFamily << "\",sans-serif";
    return Escaped(css.str());
}

// Every cell of the grid, row by row, holding its box: named by its place,
// and like every other box in everything else. A new page starts with no
// box ticked: browsers keep no ticks of an earlier visit.
std::string Cells()
{
    std::string cells;
    for (int cell = 0; cell < BoxCount; ++cell) {
        cells +=
            "<label class=\"cell\"><input type=\"checkbox\" autocomplete=\"off\" aria-label=\"" +
            Escaped(BoxPlaceName(cell)) + "\"></label>";
        cells += CellColumn(cell) == GridColumns - 1 && cell < BoxCount - 1 ? "\n" : "";
    }
    return cells;
}

void Replace(std::string& page, std::string_view placeholder, const std::string& text)
{
    const std::size_t at = page.find(placeholder);
    if (at == std::string::npos) {
        throw std::runtime_error("the template has no " + std::string(placeholder));
    }
    page.replace(at, placeholder.size(), text);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "usage: page_maker TEMPLATE PAGE\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream page;
    page << in.rdbuf();
    if (!in) {
        std::cerr << "page_maker: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::string text = page.str();
    try {
        Replace(text, "@TITLE@", Escaped(WindowTitle));
        Replace(text, "@LAYOUT@", Layout());
        Replace(text, "@TASK@", Escaped(TaskText()));
        Replace(text, "@CELLS@", Cells());
        Replace(text, "@READOUT_NAME@", Escaped(ReadoutName));
    } catch (const std::exception& error) {
        std::cerr << "page_maker: " << error.what() << '\n';
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "page_maker: cannot write " << argv[2] << '\n';
        return 1;
    }
}
