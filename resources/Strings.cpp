// String table entries of the settings, the data owner and the about box.
#include "platform/ui/Resource.h"

RIV_STRINGS({412, u"Salzverd\u00fcnnungsmessung"}, {413, u"Fl\u00fcgelmessung"}, {40018, u"TWEGo"},
            {40035, u"2.023"}, {40036, u"1.8600"}, {40037, u"V 2.1.0"});
