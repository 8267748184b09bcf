#pragma once
// The trend window's labels by name: comment labels, the title line and the bar readout, on the
// window's own charts and values.
#include <QString>
#include <cstdint>

class frmScrollTime;

namespace ScrollTM {

// One comment label ("pos" and "Message") at record x (0-based), height y in percent.
void AddCommentLabel(frmScrollTime& f, int32_t x, int32_t y, const QString& text);
// The markers of the last load (the marker grid) as comment labels; returns how many.
int AddMarkerLabels(frmScrollTime& f);
// Comment texts kept inside the chart area: on the window of CurrentGroupNo (nothing for -1 or a
// number without a window), or on the window given.
void FitMessageLabels();
void FitMessageLabels(frmScrollTime& f);
// The title label placed (created first when missing).
void PlaceTitleLabel(frmScrollTime& f);
// -1 when the trend chart has a label "Title" (the bar chart one "OnBar"), else 0.
void HasTitleLabel(frmScrollTime& f, int16_t& found);
void HasBarValueLabel(frmScrollTime& f, int16_t& found);

// Hands the layout's label steps to the trend windows (start-up calls it once).
void InstallLabelSteps();
// Hands the file-event steps to the ZTF loader: the window's event tables emptied at the start
// of a load, each file's markers, audit records and alarm-summary rows, and the markers as
// comment labels after the chart set-up (start-up calls it once).
void InstallFileEventSteps();

} // namespace ScrollTM
