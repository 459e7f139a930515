#pragma once
// The report dialogs may use widgets: the layer check lets this pass.
#include <QtWidgets/QWidget>
