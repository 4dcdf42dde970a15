/*
 * Finds the hub's modal stack through its menu root, giving null while either is missing.
 */
#include "support/game/DialogScript.h"

#include "frame/Common.h"
#include "ui/MenuRoot.h"

namespace tn_test {

ModalLayer* DialogScript::HubDialogStack()
{
    auto* hub = Common::Instance();
    auto* menu = hub ? hub->MenuLayerRoot() : nullptr;
    return menu ? menu->ModalLayer() : nullptr;
}

}  // namespace tn_test
