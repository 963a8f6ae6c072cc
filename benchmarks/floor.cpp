// The toolkit's floor: the least a Qt Widgets program with one window and a
// label costs to start. The start-up benchmark measures the puzzle against it.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Каждому флажку присвоено какое-то числовое значение."));
    label.setWindowTitle(QStringLiteral("floor"));
    label.show();
    return QApplication::exec();
}
