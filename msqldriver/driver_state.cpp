// The driver's one state object.
#include "msqldriver/driver_state.h"

DriverState &TheDriverState() {
    static DriverState state;
    return state;
}

void MakeCurrent(DriverState &driver, Connection *connection) {
    driver.environment->currentConnection = connection;
    FollowCurrentConnection(driver.settings, connection);
}
