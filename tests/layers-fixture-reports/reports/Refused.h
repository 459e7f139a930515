#pragma once
// A header of the report engine that reaches a widget: the layer check must refuse it.
#include <QtWidgets/QWidget>
