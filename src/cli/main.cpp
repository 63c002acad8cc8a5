#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << "usage: pelicore-cli [--data-dir DIR] SERVICE COMMAND [ARGS]\n";
    return 0;
}
