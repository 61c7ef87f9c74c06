// "Übersicht der Messungen": desktop 124, handheld 108.
#include "platform/ui/Resource.h"

namespace {
#if RIV_HANDHELD
const DialogTemplate kMeasOverview = {
    108, u"\u00DCbersicht der Messungen", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_EDIT, 1030, u"", {4, 2, 232, 20}, CTL_READONLY},
        {CTL_STATIC, -1, u"Letzte M.:", {4, 26, 64, 18}},
        {CTL_EDIT, 1031, u"", {70, 24, 166, 20}, CTL_READONLY},
        {CTL_LISTBOX, 116, u"", {4, 48, 232, 126}, CTL_SORT | CTL_TABSTOPS | CTL_VSCROLL | CTL_HSCROLL | CTL_TABSTOP | CTL_BORDER},
        {CTL_RADIO, 1038, u"Datum", {4, 178, 56, 24}, CTL_PUSHLIKE | CTL_GROUP | CTL_TABSTOP},
        {CTL_RADIO, 1040, u"Pegel", {62, 178, 56, 24}, CTL_PUSHLIKE},
        {CTL_RADIO, 1041, u"Abfluss", {120, 178, 56, 24}, CTL_PUSHLIKE},
        {CTL_RADIO, 1042, u"Nummer", {178, 178, 58, 24}, CTL_PUSHLIKE},
        {CTL_BUTTON, 1018, u"Neue...", {4, 206, 74, 28}, CTL_TABSTOP | CTL_GROUP},
        {CTL_BUTTON, 1019, u"Zeige...", {83, 206, 74, 28}, CTL_TABSTOP},
        {CTL_BUTTON, 101, u"Beenden", {162, 206, 74, 28}, CTL_TABSTOP},
        {CTL_EDIT, 1032, u"", {4, 240, 232, 20}, CTL_READONLY},
    }};
#else
const DialogTemplate kMeasOverview = {
    124, u"\u00DCbersicht der Messungen", {30, 20, 342, 230}, DLG_CLOSEBOX,
    {
        {CTL_EDIT, 1030, u"", {7, 7, 328, 12}, CTL_READONLY},
        {CTL_STATIC, -1, u"Letzte Messung:", {7, 25, 60, 8}},
        {CTL_EDIT, 1031, u"", {70, 23, 265, 12}, CTL_READONLY},
        {CTL_LISTBOX, 116, u"", {7, 40, 272, 150}, CTL_SORT | CTL_TABSTOPS | CTL_VSCROLL | CTL_TABSTOP | CTL_BORDER},
        {CTL_RADIO, 1038, u"Datum", {285, 40, 50, 14}, CTL_PUSHLIKE | CTL_GROUP | CTL_TABSTOP},
        {CTL_RADIO, 1339, u"Pegel", {285, 56, 50, 14}, CTL_PUSHLIKE},
        {CTL_RADIO, 1440, u"Abfluss", {285, 72, 50, 14}, CTL_PUSHLIKE},
        {CTL_RADIO, 1041, u"Nummer", {285, 88, 50, 14}, CTL_PUSHLIKE},
        {CTL_BUTTON, 1018, u"Neue...", {285, 120, 50, 14}, CTL_TABSTOP | CTL_GROUP},
        {CTL_BUTTON, 1019, u"Zeige...", {285, 138, 50, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 101, u"Beenden", {285, 176, 50, 14}, CTL_TABSTOP},
        {CTL_EDIT, 1032, u"", {7, 204, 328, 12}, CTL_READONLY},
    }};
#endif
}  // namespace
RIV_DIALOG(kMeasOverview);
