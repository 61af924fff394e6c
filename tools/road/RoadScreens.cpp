/*
 * Tells which screen the app's window shows by counting, in fixed boxes of a picture, the pixels
 * near a known colour and comparing the count with a share of the box's area. The alert test
 * instead walks down the middle column of the picture to find a white box.
 */
#include "tools/road/RoadScreens.h"

namespace vantrel::road {

bool loginShown(const Shot& shot) {
    // More than half of the button area must match within 16 per channel; for the 335 x 46 area
    // that is over 7705 of its 15410 pixels.
    return shot.count(login::ButtonArea, login::ButtonColour, 16) > login::ButtonArea.width * login::ButtonArea.height / 2;
}

int textEnd(const Shot& shot, Box box) {
    // Columns are read from right to left, and the first that has a pixel above 150 in every
    // channel is the end; when no column has one, the box's left edge comes back.
    for (int x = box.x + box.width - 1; x >= box.x; --x) {
        if (shot.bright({x, box.y, 1, box.height}, 150) > 0) {
            return x;
        }
    }
    return box.x;
}

bool mainShown(const Shot& shot) {
    return shot.count(main::Header, main::HeaderColour, 12) > main::Header.width * main::Header.height * 3 / 4;
}

bool menuOpen(const Shot& shot) {
    const std::uint32_t c = shot.at(main::MenuPanelProbe);
    // The probe pixel must be dark, with red and green under 60 and blue under 80, and the header
    // must show as well.
    return mainShown(shot) && (c >> 16 & 0xff) < 60 && (c >> 8 & 0xff) < 60 && (c & 0xff) < 80;
}

bool dashboardShown(const Shot& shot) {
    // Not a frame of the menu sliding shut: none of it is left over the page.
    return mainShown(shot) && shot.count(main::MenuReach, main::MenuColour, 6) < 50 &&
           shot.count(main::PageCards, 0xffffff, 4) > main::PageCards.width * main::PageCards.height / 3 &&
           shot.count(main::PageBars, main::BarColour, 10) > 1000 &&
           shot.count(main::CardEnd, 0xffffff, 4) > main::CardEnd.width * main::CardEnd.height * 3 / 4;
}

bool selected(const Shot& shot, Box tab) {
    return shot.count(tab, main::SelectedTabColour, 10) > tab.width * tab.height / 2;
}

bool same(const Shot& a, const Shot& b, Box box) {
    // Fewer than one pixel in fifty may differ: for a 100 x 25 box, under 50.
    return a.differences(b, box, 16) < box.width * box.height / 50;
}

Box alertBox(const Shot& shot) {
    const int x = shot.width() / 2;
    int top = -1, bottom = -1;
    // A row counts as white only when both the centre and the point 100 to its left are white.
    // Runs of up to 40 rows that are not white (the alert's text) do not end the box; more than 40
    // past the last white row do.
    for (int y = 60; y < shot.height() - 60; ++y) {
        const bool white = close(shot.at({x, y}), 0xffffff, 6) && close(shot.at({x - 100, y}), 0xffffff, 6);
        if (white && top < 0) {
            top = y;
        }
        if (white) {
            bottom = y;
        } else if (top >= 0 && y - bottom > 40) {
            break;
        }
    }
    // No white row, or a white run shorter than 80 rows, means no alert.
    if (top < 0 || bottom - top < 80) {
        return {};
    }
    // The box is always 260 wide and centred on the middle column; only its top and height come
    // from the scan.
    return {x - 130, top, 260, bottom - top + 1};
}

bool alertShown(const Shot& shot) {
    return alertBox(shot).height > 0;
}

} // namespace vantrel::road
