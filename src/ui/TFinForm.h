#pragma once
// How a form ends.
//
// A form's own destructor runs first and its members go with it; only then
// does Qt, in QWidget's destructor, hide the window, move the focus and delete
// the fields. Each of those steps can make a field emit (editingFinished when
// the focus leaves it, a change of text, index or selection) into handlers of
// the form, which would then run on members that are gone, and a value typed
// and never confirmed would be saved by nobody's choice. So the base classes
// of our forms (TForm, TFormFolder, TFormPanel, and the windows not built on
// them) call FINFORM at the start of their destructors: from then on the
// signals of everything inside the form reach nobody (destroyed still does,
// so guarded pointers keep working) and the form stops listening to the
// application. Work a form must do when it closes belongs to its closing,
// never to its destructor; objects that point back into a form (its record
// panel, a drop-down) are ended by the form while it is still whole.
class QWidget;

void FINFORM(QWidget* oForm);
