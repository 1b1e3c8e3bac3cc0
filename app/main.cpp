#include <QApplication>
#include <QLabel>
#include <cstdio>

#include "platform/DeviceProfile.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("clonecam");
    QString error;
    if (!platform::DeviceProfile::chooseFromArguments(QApplication::arguments(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    const platform::DeviceProfile& device = platform::DeviceProfile::current();
    QLabel window(QString("Clone Camera (%1)").arg(device.name));
    window.setAlignment(Qt::AlignCenter);
    window.resize(static_cast<int>(device.screenWidth), static_cast<int>(device.screenHeight));
    window.show();
    return application.exec();
}
