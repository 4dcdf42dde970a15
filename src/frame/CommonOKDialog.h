#pragma once
// CommonOKDialog: the plain interior window with a title, a body text and an
// OK button.

#include "frame/DialogButton.h"
#include "frame/InteriorWindowBase.h"

class CommonOKDialogButton : public DialogButton<CommonOKDialogResult> {};

class CommonOKDialog : public InteriorWindowBase<CommonOKDialogButton> {};
