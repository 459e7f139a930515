#pragma once
// The writes of the batch wizards without their windows: each runs in one unit of work, reads the cancel of its
// progressor between rows (EWizardJobStopped) and writes all of its rows or none.

#include "opf/BOList.h"
#include "opf/Progressor.h"

#include <vector>

class IBOLisatasuItm;

// Approves the month plan of every contract of the list whose month has schedule items.
void KinnitaGraafikuPlaanid(IBOList* lepingud, quint16 aasta, quint16 kuu, IProgressor& progressor);
// Stores the new extra pays.
void SalvestaLisatasud(const std::vector<Ref<IBOLisatasuItm>>& lisatasud, IProgressor& progressor);
