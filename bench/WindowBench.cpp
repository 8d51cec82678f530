// SPDX-License-Identifier: GPL-3.0-or-later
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

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/Program.h"
#include "converter/ConverterWindow.h"
#include "core/SettingsFile.h"
#include "help/HelpWindow.h"

namespace {

// One program for the whole run, in a folder of its own with default settings; main ends it
// before the application object goes.
std::unique_ptr<vemo::Program> program;

vemo::ConverterWindow &Converter() {
    static QTemporaryDir folder;
    if (!program) {
        QDir::setCurrent(folder.path());
        vemo::CreateDefaults();
        program = std::make_unique<vemo::Program>();
    }
    return *vemo::FrmTempConv;
}

void BM_PressWithLinesInTheList(benchmark::State &state) {
    vemo::ConverterWindow &converter = Converter();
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

// The help window showing a help file of the given size in megabytes, lines of 60 characters.
void BM_HelpFile(benchmark::State &state) {
    Converter();
    const std::string line(58, '\xE0');  // a Cyrillic letter, as the help files hold them
    {
        std::ofstream file("ReadMe.vemo", std::ios::binary | std::ios::trunc);
        for (std::int64_t written = 0; written < state.range(0) << 20; written += 60) {
            file << line << "\r\n";
        }
    }
    for (auto _ : state) {
        state.PauseTiming();  // each run starts from an empty text, as on opening the help
        vemo::frmPom->textwqw->clear();
        state.ResumeTiming();
        vemo::frmPom->ShowHelp();
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
    std::remove("ReadMe.vemo");
}
BENCHMARK(BM_HelpFile)->Arg(1)->Arg(5)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    vemo::ConfigureApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program.reset();
    return 0;
}
