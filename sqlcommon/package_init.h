/*
 * package_init.h - the SQL-level start and end of the package, called by the
 * package support layer, and what they need from the driver.
 */
#ifndef SQLCOMMON_PACKAGE_INIT_H
#define SQLCOMMON_PACKAGE_INIT_H

/* Settings to their defaults, the stem primed, the global settings installed. 0 or the first
 * failure. */
int InitDorvak();

/* Releases the database environment and the global settings. Always 0. */
int EndDorvak();

/* Provided by the driver. */
void SetDefaultSettings();  /* the package-wide settings storage to its defaults */
int InstallSQLVariables();  /* the global section into g_GlobalSettings; 0 or -10 */
int DBInitialise();         /* the driver's start hook; 0 */
int ReleaseDBEnvironment(); /* every connection and statement; 0 or a failure */

#endif
