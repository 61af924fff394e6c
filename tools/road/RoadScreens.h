#pragma once

#include "tools/road/Shot.h"

#include <cstdint>

// What the road knows of the app's screens, seen from outside: where the
// parts are on the phone screen the app opens by default, and how a picture
// of the window tells which screen shows.
namespace vantrel::road {

// Where the login form's parts are on the phone screen the app opens by
// default (375 x 667 points at scale 1, under a 20-point status bar).
namespace login {
constexpr Point ProtocolBox{60, 303};
constexpr Point ServerField{180, 303};
constexpr Point LoginField{187, 363};
constexpr Point PasswordField{150, 423};
constexpr Point SignInButton{187, 483};
constexpr Box ButtonArea{20, 460, 335, 46};
constexpr Box ProtocolText{20, 292, 68, 24};
constexpr Box ServerText{110, 290, 145, 25};
constexpr Box LoginText{20, 350, 335, 25};
constexpr Box PasswordText{20, 410, 300, 25};
constexpr std::uint32_t ButtonColour = 0x5fa2dd;
// The logo above the form, and a band of the patterned background above it.
constexpr Box Logo{168, 169, 40, 40};
constexpr std::uint32_t LogoColour = 0x3a83c0;
constexpr Box Pattern{0, 40, 375, 100};
constexpr std::uint32_t PlainBackground = 0x041527;
} // namespace login

// The main container on the same screen: header, side menu, tab strip, pages.
namespace main {
constexpr Point MenuButton{25, 45};
constexpr Point FullScreenButton{352, 45};
constexpr Point FullScreenClose{350, 45};
constexpr Point ListBack{30, 92};
constexpr Box Header{0, 22, 375, 45};
constexpr Box MenuList{0, 72, 290, 300};
constexpr Box ListTitle{50, 80, 200, 25};
constexpr Box Page{12, 122, 350, 540};
constexpr Box PageCards{24, 226, 327, 200};
constexpr Box PageBars{60, 270, 280, 130};
// The right end of the first card: there only once the page spans the whole page area.
constexpr Box CardEnd{344, 240, 6, 150};
constexpr Box FullScreenBars{50, 170, 300, 140};
constexpr Box FirstTab{12, 81, 100, 28};
constexpr Box SecondTab{140, 81, 60, 28};
constexpr Point FirstTabTitle{57, 95};
// The demo dashboard's link to the portal's home page, at the head of its
// header's trail: near the page's left edge, where the menu panel lies when open.
constexpr Point HomeLink{44, 193};
constexpr Point FirstTabClose{112, 95};
constexpr Point MenuPanelProbe{150, 520};
constexpr std::uint32_t HeaderColour = 0x1264a3;
constexpr std::uint32_t MenuColour = 0x041527;
constexpr Box MenuReach{0, 72, 300, 590};
constexpr std::uint32_t SelectedTabColour = 0x5fa2dd;
constexpr std::uint32_t BarColour = 0x5fa2dd;
// Rows of the demo portal's lists, one every 47 points from the first.
constexpr int FirstRow = 138;
constexpr int RowHeight = 47;
constexpr Point row(int index) { return {100, FirstRow + index * RowHeight}; }
} // namespace main

bool loginShown(const Shot& shot);
// The rightmost column of the protocol label that holds text.
int textEnd(const Shot& shot, Box box);
bool mainShown(const Shot& shot);
bool menuOpen(const Shot& shot);
// A dashboard of the demo portal drawn in the page area: its white cards and
// the bars of its first chart, not merely something that is not blank.
bool dashboardShown(const Shot& shot);
bool selected(const Shot& shot, Box tab);
// The same picture in the box, but for a few pixels (a caret, an indicator).
bool same(const Shot& a, const Shot& b, Box box);
// An alert is a white box across the middle of the screen; an empty box when none is shown.
Box alertBox(const Shot& shot);
bool alertShown(const Shot& shot);

} // namespace vantrel::road
