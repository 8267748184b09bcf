#pragma once
// The continuous replay of one trend window: its copies of the window's two charts, the strip
// and circular engines driven by a timer, the sliders' rules, OK and the refresh of what
// surrounds the moving trace (title, time labels, alarm marks, copied labels, bar values).
// No widgets: the replay window mirrors the state kept here in its controls.
#include <QElapsedTimer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

namespace chart {
class Chart2D;
class ChartAxis;
}
struct TrendWindowData;

namespace replay {

constexpr double kHole = 1e308;
constexpr int kTurnSteps = 360;

// The controls the engine reads and sets, as the window shows them.
struct ReplayControls {
    int Slider1 = 10; // speed 1..100
    int Slider2 = 10; // scroll-back percent 1..100 (strip)
    int Slider3 = 100; // records a tick 1..500 (strip)
    int Slider4 = 10; // window size percent 1..100 (strip)
    bool StartSelected = false; // Option1(0); Option1(1) is the other one
    bool Command1Enabled = false;
    bool LoopOn = true;         // mode_1's check mark
    QString lblNumPoints = QStringLiteral("100");
    QString lblArraySize = QStringLiteral("1000");
};

// Places of the two charts for the bar-panel position and kind; sizes never below 0.
struct ReplayLayout {
    QRect Trend, Bars;
    bool BarsShown = false;
};
ReplayLayout LayoutCharts(int width, int height, int band, int barPanelPosition, int barPanelKind);

// The span or revolution that OK hands back; ok false (message 558) for a strip span under one
// record.
struct OkResult {
    bool ok = true;
    int32_t first = 0, last = 0;
};

class ReplayEngine : public QObject {
    Q_OBJECT
public:
    // `trend` and `bars` are the replay's own charts; `source` the trend window's trend chart
    // (the bar values of a strip replay); `d` the window's data.
    ReplayEngine(int groupNo, TrendWindowData& d, chart::Chart2D& trend, chart::Chart2D& bars,
                 const chart::Chart2D* source);
    ~ReplayEngine() override;

    // ---- loading ----
    // Copies the trend window's charts (state in memory; a chart whose copy fails keeps its
    // state), then the steps of loading that need no widgets. sourceBars may be null.
    void CopyTrendCharts(const chart::Chart2D* sourceTrend, const chart::Chart2D* sourceBars);
    void Load(); // steps after the copy: label positions, values, flags, sliders
    void CopyTrendValues();
    bool Circular() const;

    // ---- engine ----
    void OptionClick(int index); // 0 start, 1 stop
    void Slider1Change(int v);
    void Slider2Change(int v);
    void Slider3Change(int v);
    void Slider4Change(int v);
    void Timer1Tick();
    void SetupStrip();
    // The strip window's time axis: records 0 to WindowPoints - 1, its labels and title with it.
    void ShowStripAxis();
    void RestartStrip();
    void ResetPolar();
    void Stop(); // Close1: the timer off

    // ---- OK ----
    OkResult Ok() const;

    // ---- view refresh ----
    void RecordLabelPositions();
    void PlaceTitle();
    void RefreshStripView();
    void PlaceStripLabels(double xmin, double xmax);
    void SetStripTimeLabels();
    void MarkStripAlarms();
    void ShowBarValues(int s, int32_t r);
    void ShowPolarBarValues(int s, int32_t t, int step);
    void MarkTurnAlarms(int32_t t);
    void SetTurnTimeLabels(int32_t t);
    void PlaceTurnLabels(int32_t t);

    // ---- state (names of the window) ----
    int GroupNo;
    int32_t RecordLimit = 0;
    std::vector<double> ReplayValues; // channel-major: (c - 1) × RecordLimit + (r - 1)
    int32_t Turn = 1;
    int AngleStep = 1;
    int PolarResetPending = -1;
    int StripSetupPending = 0;
    // The strip window's time axis waits for the first start: until then the copy shows the span
    // the trend window showed.
    bool StripAxisPending = false;
    double TurnLabelSpacing = kHole;
    int32_t WindowPoints = 1;
    int32_t KeepPoints = 0;
    int32_t PointsPerTick = 100;
    int32_t WritePos = 1;
    int32_t NextRecord = 0;
    std::vector<int32_t> LabelRecords;
    ReplayControls Controls;

    // Timer1: enabled and interval as the window's timer had them; it runs when both allow.
    bool TimerEnabled() const { return timerEnabled_; }
    int TimerInterval() const { return timerInterval_; }
    void SetTimerEnabled(bool on);
    void SetTimerInterval(int ms);
    bool TickRunning() const { return inTick_; }

    // Told after the engine changed a control (slider value pulled back, option, labels).
    std::function<void()> ControlsChanged;
    // Shows a message (kind, text); the window routes it to the message box.
    std::function<void(int kind, const QString& text)> ShowMessage;
    // The time of each tick's parts, for the benchmark (ns): feed, move, refresh.
    struct TickTimes {
        long long feed = 0, move = 0, refresh = 0;
    } LastTick;
    long long TickCount = 0;  // ticks handled so far
    long long LastTickNs = 0; // length of the last tick

private:
    void StripTick();
    void CircularTick();
    void armTimer(int delay);
    void releaseDrawing(); // ends the drawing suspension held across fast ticks
    void changed();
    int alarmLevels() const;
    TrendWindowData& d_;
    chart::Chart2D& trend_;
    chart::Chart2D& bars_;
    const chart::Chart2D* source_;
    QTimer timer_;
    QElapsedTimer tickClock_;
    QElapsedTimer clock_;  // runs from creation
    qint64 dueNs_ = 0;     // when the tick under way was due (clock_)
    // Ticks faster than the screen keep the chart's drawing suspended between them and show
    // what they drew at most about sixty times a second.
    bool drawingHeld_ = false;
    QElapsedTimer lastShow_;
    QTimer showTimer_;
    bool timerEnabled_ = false;
    int timerInterval_ = 0;
    bool inTick_ = false;
    bool loading_ = false; // Load runs the window-size handling
    std::vector<double> xs_, ys_; // scratch of a tick
};

// The X axis numbering spacing: the fixed one, or the one the chart computes; 1e308 when there
// is none.
double NumberingSpacing(const chart::ChartAxis& ax);

// The whole part of 1000 / value (strip) or 101 − value (circular).
int StripInterval(int slider1);
int CircularInterval(int slider1);

} // namespace replay
