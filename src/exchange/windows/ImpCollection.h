#pragma once
// The collection of a source's rows into an importer as both source pages run it: in the cancellable "Palun
// oota..." dialog, an error shown, a cancel told with "Andmete import katkestati!".

#include <functional>

class IProgressor;
class QWidget;

// The job gets the dialog's progressor and answers false when it was cancelled. True when the rows were
// collected; false after a cancel or an error (told to the user), the page then stays.
bool RunCollection(QWidget* parent, const std::function<bool(IProgressor& progressor)>& job);
