/*
 * Passes the layout name and both overridden calls straight on to the base controller.
 */
#include "ui/LoadViewController.h"

LoadViewController::LoadViewController(const QString& layoutName) : platform::ViewController(layoutName) {}

void LoadViewController::viewDidLoad() { platform::ViewController::viewDidLoad(); }

void LoadViewController::didReceiveMemoryWarning() { platform::ViewController::didReceiveMemoryWarning(); }
