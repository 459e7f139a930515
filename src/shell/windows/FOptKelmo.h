#pragma once
// Settings page "Kelmo": the remote-support gateway and the absence import's choice (system settings).

#include "shell/windows/FBaseSetings.h"

class QCheckBox;
class QLineEdit;

class TFOptKelmoWnd : public TFBaseSetingsWnd {
    Q_OBJECT
public:
    explicit TFOptKelmoWnd(QWidget* host = nullptr);

    // A user who may not edit the page is never held on it by an empty server.
    bool CfgInfoIsValid() override;

    QLineEdit* EServer;
    QLineEdit* EPort;
    QCheckBox* ChBImpPuudubATP;
};
