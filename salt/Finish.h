// Finishing, closing and saving a salt-dilution measurement.
#pragma once

#include "salt/SaltMeas.h"
#include "salt/SaltUi.h"

extern int g_SamplesEdited;
extern int g_ResultEdited;

// Mean of q (or recalcQ) over the probes that count: below probeCount, in
// the mean, out of their cloud, and with a cloud that started. 0 when none.
float MeanQ(const SALTMEAS& rec);
float MeanRecalcQ(const SALTMEAS& rec);

// Write failures are raised through ui.
void FinishSaltMeasurement(SaltUi& ui);
void CloseSaltMeasurement(SaltUi& ui);
// Returns false when a file could not be written; the edit flags stay set.
bool SaveEditedSamples(SaltUi& ui);

// g_SaltMeas to g_MeasFileName; raises the German message on failure.
bool StoreSaltMeas(SaltUi& ui);

inline constexpr char16_t kRecordWriteError[] = u"Die Messung konnte nicht gespeichert werden!";
inline constexpr char16_t kDataWriteError[] = u"Das Datenfile konnte nicht geschrieben werden!";
inline constexpr char16_t kBackupWriteError[] =
    u"Die Sicherungskopie des Datenfiles (.omd) konnte nicht angelegt werden!\r\n"
    u"Das Datenfile bleibt unver\u00E4ndert, die ge\u00E4nderten Messwerte sind nicht gespeichert.";
