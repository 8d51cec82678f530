// In-process window costs: one conversion press with the output list holding its first line and
// holding 100,000 lines.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include "app/Program.h"
#include "app/SettingsFile.h"
#include "converter/Unit32CL.h"

namespace {

// One program for the whole run, in a folder of its own with default settings.
vemo::TFrmTempConv &Converter() {
    static QTemporaryDir folder;
    static std::unique_ptr<vemo::Program> program = [] {
        QDir::setCurrent(folder.path());
        vemo::CreateDefaults();
        return std::make_unique<vemo::Program>();
    }();
    return *vemo::FrmTempConv;
}

void BM_PressWithLinesInTheList(benchmark::State &state) {
    vemo::TFrmTempConv &converter = Converter();
    converter.radTime->click();
    converter.edtTempData->setText(QStringLiteral("1.5"));
    converter.memOutput->clear();
    for (int i = 0; i < state.range(0); ++i) {
        converter.memOutput->appendPlainText(QStringLiteral("1.50 ч. = 90.00 мин."));
    }
    for (auto _ : state) {
        converter.TimeChastoMin->click();
    }
    state.counters["lines"] = static_cast<double>(converter.memOutput->blockCount());
}
BENCHMARK(BM_PressWithLinesInTheList)
    ->Arg(0)
    ->Arg(100000)
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    vemo::PrepareApplication();
    QApplication application(argc, argv);
    vemo::ConfigureApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
