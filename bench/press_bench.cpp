// One press of "Вычислить": from the synthetic click to both labels holding
// their new text, without the repaint that follows; and the calculation alone.

#include "Click.h"

#include "calc/Branching.h"
#include "ui/Unit1.h"
#include "QtPeers.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Each round sets the result labels back to "..." first, since a label given its
// own text again would not change; that reset is measured alone too, and the
// press is the difference of the two.
void resetLabels()
{
    Form1->Label6->SetText("...");
    Form1->Label8->SetText("...");
}

void Press(benchmark::State& state, const char* phi, const char* theta, const char* expected)
{
    Form1->Edit3->SetText(phi);
    Form1->Edit1->SetText(theta);
    QWidget* button = vcl::qt::WidgetOf(*Form1->Button1);
    for (auto _ : state) {
        resetLabels();
        click(button);
    }
    if (Form1->Label6->GetText() != expected)
        state.SkipWithError(("Label6 shows " + Form1->Label6->GetText()).c_str());
}

// The handler alone, as the click's signal calls it: without the button's own
// synchronous repaints that Qt does on mouse press and release.
void Handler(benchmark::State& state, const char* phi, const char* theta)
{
    Form1->Edit3->SetText(phi);
    Form1->Edit1->SetText(theta);
    for (auto _ : state) {
        resetLabels();
        Form1->Button1->Click();
    }
}

void ResetOnly(benchmark::State& state)
{
    bool other = false;
    for (auto _ : state) {
        // Alternates like the presses above, so each reset changes the labels.
        Form1->Label6->SetText(other ? "2,9739" : "...");
        Form1->Label8->SetText(other ? "1" : "...");
        other = !other;
    }
}

void Calculation(benchmark::State& state)
{
    const float inputs[][2] = {{1.3f, 1.0f}, {6.0f, 1.0f}, {8.0f, 1.0f}, {0.3f, 0.06f}};
    std::size_t i = 0;
    for (auto _ : state) {
        const float phi = inputs[i % 4][0];
        const float theta = inputs[i % 4][1];
        const int branch = SelectBranch(phi, theta);
        float rez = 0;
        if (branch != 0)
            rez = Rez(branch, phi, theta);
        benchmark::DoNotOptimize(rez);
        ++i;
    }
}

// What building the window adds once the toolkit has loaded its fonts: reading
// the description, creating and binding the controls, parsing the picture's header.
void FormConstruction(benchmark::State& state)
{
    for (auto _ : state) {
        auto* form = new TForm1(nullptr);
        benchmark::DoNotOptimize(form);
        delete form;
    }
}

} // namespace

BENCHMARK(FormConstruction)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Press, branch1, "1,3", "1", "2,9739");
BENCHMARK_CAPTURE(Press, branch2, "6", "1", "4,2341");
BENCHMARK_CAPTURE(Press, branch0, "8", "1", "Нет значения!");
BENCHMARK_CAPTURE(Handler, branch1, "1,3", "1");
BENCHMARK_CAPTURE(Handler, branch2, "6", "1");
BENCHMARK_CAPTURE(Handler, branch0, "8", "1");
BENCHMARK(ResetOnly);
BENCHMARK(Calculation);

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "ru_RU.UTF-8");
    QApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    QCoreApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application->Shutdown();
    return 0;
}
