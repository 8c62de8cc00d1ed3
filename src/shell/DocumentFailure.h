#pragma once

#include <QString>

// A document that could not be read ends neither the batch nor the
// documents queued so far: the user is told which one and why (reading:
// it could not be read; otherwise: it was read but could not be handled),
// and the run goes on with the next.
void reportDocumentFailure(const QString& name, bool reading, const QString& reason);
