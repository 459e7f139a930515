#pragma once
// The import kinds: the importer of each kind and the list the import windows offer.

#include "domain/BOImport.h"

#include <QStringList>

#include <vector>

// A new importer of the kind (1 to 14); none for any other value.
Ref<IImporditavStuff> CreateImporter(int liik);

// One line of the kinds' list: the display name and the kind it stands for.
struct TImpordiLiigiRida {
    QString nimi;
    TImpordiLiik liik;
};
// Appends the display names of kinds 1 to 14 in kind order, each with its kind; returns the list's new count.
int GetImportItems(std::vector<TImpordiLiigiRida>& items);
