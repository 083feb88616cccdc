// The main of every Qt test: Qt's offscreen platform unless QT_QPA_PLATFORM
// says otherwise, the layer started, and each registered test class run.

#include "QtTest.h"

#include "vcl/Forms.h"

#include <QApplication>

#include <cstring>
#include <string_view>

std::vector<QtTestFactory>& QtTests()
{
    static std::vector<QtTestFactory> tests;
    return tests;
}

namespace {

// Whether the command line names test functions and none of them is the
// class's: then that class is not run, rather than failing on a name it lacks.
bool namesOnlyOthers(const QObject& test, int argc, char* argv[])
{
    static constexpr std::string_view optionsWithValues[] = {"-o", "-maxwarnings", "-eventdelay", "-keydelay",
                                                             "-mousedelay", "-seed", "-repeat"};
    bool named = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with('-')) {
            for (std::string_view option : optionsWithValues)
                i += argument == option;
            continue;
        }
        named = true;
        const QByteArray function = QByteArray(argv[i]).split(':').front() + "()";
        if (test.metaObject()->indexOfMethod(function.constData()) >= 0)
            return false;
    }
    return named;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Application->Initialize();
    int failures = 0;
    bool ran = false;
    for (QtTestFactory make : QtTests()) {
        const std::unique_ptr<QObject> test = make();
        if (!namesOnlyOthers(*test, argc, argv)) {
            failures += QTest::qExec(test.get(), argc, argv);
            ran = true;
        }
    }
    // A name that no class has: the first says so, with the names it has.
    if (!ran && !QtTests().empty())
        failures += QTest::qExec(QtTests().front()().get(), argc, argv);
    return failures;
}
