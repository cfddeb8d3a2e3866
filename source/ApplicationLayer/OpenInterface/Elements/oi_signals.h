#pragma once
// The signals of a POU type in documents.

class OIComponent;
class POUType;
class Signal;
class XMLTextWriter;

// Name, Path, Direction ("in", "out" or empty), AcknowledgeGroup and a Description when the signal
// has one. Standalone: a new document in document mode.
void WriteSignal(XMLTextWriter& writer, const OIComponent& component, const Signal& signal, bool standalone);
void WriteSignals(XMLTextWriter& writer, const OIComponent& component, const POUType& owner);
