// Resources of the programs as our own data: dialog templates, menus and the
// string table, each registered under its number by a static object in a
// file of resources/ (one file per dialog, so files can be added without
// touching a shared list).
//
//   static const DialogTemplate kPassword = {
//       108, u"Passwort", {0, 0, 186, 70}, DLG_CLOSEBOX,
//       {
//           {CTL_STATIC, -1, u"Passwort:", {7, 9, 50, 8}},
//           {CTL_EDIT, 1040, u"", {60, 7, 110, 12}, CTL_PASSWORD | CTL_TABSTOP},
//           {CTL_DEFBUTTON, ID_OK, u"OK", {30, 48, 50, 14}, CTL_TABSTOP},
//           {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {100, 48, 50, 14}, CTL_TABSTOP},
//       }};
//   RIV_DIALOG(kPassword);
#pragma once

#include "platform/ui/Window.h"

#include <initializer_list>
#include <string_view>
#include <vector>

enum ControlKind : unsigned char {
    CTL_STATIC,
    CTL_EDIT,
    CTL_BUTTON,     // push button
    CTL_DEFBUTTON,  // the default push button (Enter)
    CTL_CHECKBOX,   // toggles itself on a click
    CTL_RADIO,      // selects itself within its group on a click
    CTL_GROUPBOX,   // frame with a title
    CTL_LISTBOX,
    CTL_COMBO,      // drop-down list; with CTL_EDITABLE an edit field and a list
    CTL_SCROLLBAR,  // horizontal unless CTL_VERT
    CTL_FRAME,      // a sunken or black rectangle, no text
};

enum : unsigned {
    CTL_HIDDEN = 1u << 0,
    CTL_DISABLED = 1u << 1,
    CTL_TABSTOP = 1u << 2,
    CTL_GROUP = 1u << 3,      // first control of a group (radios, tab order)
    CTL_READONLY = 1u << 4,   // edit
    CTL_PASSWORD = 1u << 5,   // edit, shown masked
    CTL_MULTILINE = 1u << 6,  // edit or static with several lines
    CTL_CENTER = 1u << 7,     // static or edit text
    CTL_RIGHT = 1u << 8,
    CTL_SORT = 1u << 9,       // list or combo
    CTL_TABSTOPS = 1u << 10,  // list: tabs expand to tab stops
    CTL_VSCROLL = 1u << 11,   // list or multi-line edit
    CTL_EDITABLE = 1u << 12,  // combo with an edit field
    CTL_PUSHLIKE = 1u << 13,  // check box or radio drawn as a push button
    CTL_VERT = 1u << 14,      // scroll bar
    CTL_BORDER = 1u << 15,
    CTL_NUMBER = 1u << 16,    // edit accepts digits only
    CTL_HSCROLL = 1u << 17,   // list: scrolls sideways to lines wider than itself
};

struct ControlTemplate {
    ControlKind kind;
    int id;                 // -1 for statics that nobody addresses
    std::u16string_view text;
    Rect box;               // left, top, WIDTH, HEIGHT in dialog units (or pixels)
    unsigned style = 0;
    int limit = 0;          // edit: character limit, 0 = none
};

enum : unsigned {
    DLG_CLOSEBOX = 1u << 0,  // caption with a close box (command 2)
    DLG_PIXELS = 1u << 1,    // boxes in pixels instead of dialog units (handheld layouts)
    DLG_CENTER = 1u << 2,    // centred on its owner (else at box.left/top of the owner's client area;
                             // without an owner always centred on the screen)
    DLG_NOCAPTION = 1u << 3, // a popup without title bar (DLG_CLOSEBOX does not apply)
};

struct DialogTemplate {
    int id;
    std::u16string_view caption;
    Rect box;  // left, top, WIDTH, HEIGHT of the client area
    unsigned style;
    std::vector<ControlTemplate> controls;
};

struct MenuItem {
    std::u16string_view text;  // empty text and command 0: a separator
    int command = 0;
};
struct MenuPopup {
    std::u16string_view text;
    std::vector<MenuItem> items;
};
struct MenuTemplate {
    int id;
    std::vector<MenuPopup> popups;
};

struct StringEntry {
    int id;
    std::u16string_view text;
};

void RegisterDialog(const DialogTemplate& t);  // a later registration of the same id wins
void RegisterMenu(const MenuTemplate& t);
void RegisterStrings(std::initializer_list<StringEntry> entries);

const DialogTemplate* FindDialogTemplate(int id);
std::vector<int> DialogTemplateIds();  // every registered template, ascending
const MenuTemplate* FindMenuTemplate(int id);
// Text of a string-table entry; empty when there is none.
std::u16string_view ResourceString(int id);

struct ResourceRegistrar {
    explicit ResourceRegistrar(const DialogTemplate& t) { RegisterDialog(t); }
    explicit ResourceRegistrar(const MenuTemplate& t) { RegisterMenu(t); }
    explicit ResourceRegistrar(std::initializer_list<StringEntry> e) { RegisterStrings(e); }
};

#define RIV_RES_CAT2(a, b) a##b
#define RIV_RES_CAT(a, b) RIV_RES_CAT2(a, b)
// Registers a template at program start (use at namespace scope).
#define RIV_DIALOG(t) static const ResourceRegistrar RIV_RES_CAT(rivResource_, __LINE__){t}
#define RIV_MENU(t) static const ResourceRegistrar RIV_RES_CAT(rivResource_, __LINE__){t}
#define RIV_STRINGS(...) \
    static const ResourceRegistrar RIV_RES_CAT(rivResource_, __LINE__){std::initializer_list<StringEntry>{__VA_ARGS__}}
