#!/usr/bin/env python3
"""A PostgreSQL server for the tests, in a directory of its own.

    pg_server.py start DIR   initdb in DIR, start the server, write DIR/uri
    pg_server.py stop DIR    stop it and remove DIR
    pg_server.py database DIR NAME   make database NAME afresh (dropped first)

The server listens on a UNIX socket in DIR and on 127.0.0.1 at a free port
(DIR/tcp_uri), nowhere else. The superuser "dorvak" connects over the socket
without a password; the role "guard" needs its password "sesame" everywhere,
for the cases that pass one or give a wrong one. Run as root, the server
runs as the user nobody, since PostgreSQL refuses to run as root.
"""
import glob
import os
import pwd
import shutil
import socket
import subprocess
import sys
import urllib.parse

SUPERUSER = "dorvak"
GUARD_PASSWORD = "sesame"


def pg_bin(program):
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/" + program),
                   key=lambda path: int(path.split("/")[4]))
    if found:
        return found[-1]
    path = shutil.which(program)
    if not path:
        sys.exit("pg_server: %s not found (install the postgresql package)" % program)
    return path


def as_server_user(command):
    if os.getuid() != 0:
        return command
    return ["runuser", "-u", "nobody", "--"] + command


def run(command, **kwargs):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            timeout=120, **kwargs)
    if result.returncode != 0:
        sys.exit("pg_server: %s failed:\n%s" % (" ".join(command),
                                                result.stdout.decode(errors="replace")))
    return result.stdout.decode(errors="replace")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def stop(directory):
    data = os.path.join(directory, "data")
    if os.path.exists(os.path.join(data, "postmaster.pid")):
        subprocess.run(as_server_user([pg_bin("pg_ctl"), "-D", data, "-m", "immediate", "-w",
                                       "-t", "30", "stop"]),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    shutil.rmtree(directory, ignore_errors=True)


def start(directory, settings=(), hba=()):
    """The server in `directory`, with `settings` added to (and winning over)
    the test server's configuration and `hba` lines before the others."""
    stop(directory)
    os.makedirs(directory, mode=0o700)
    if os.getuid() == 0:
        nobody = pwd.getpwnam("nobody")
        os.chown(directory, nobody.pw_uid, nobody.pw_gid)
    data = os.path.join(directory, "data")
    run(as_server_user([pg_bin("initdb"), "-D", data, "-U", SUPERUSER, "-E", "UTF8",
                        "--locale=C", "--no-sync", "--auth=trust"]))
    with open(os.path.join(data, "pg_hba.conf"), "w") as rules:
        rules.writelines(line + "\n" for line in hba)
        rules.write("local all %s trust\n" % SUPERUSER)
        rules.write("local all all scram-sha-256\n")
        rules.write("host all all 127.0.0.1/32 scram-sha-256\n")
    port = free_port()
    defaults = ["listen_addresses='127.0.0.1'", "port=%d" % port,
                "unix_socket_directories='%s'" % directory, "fsync=off",
                "synchronous_commit=off", "full_page_writes=off", "max_connections=100",
                "shared_buffers=16MB", "max_wal_size=256MB"]
    with open(os.path.join(data, "postgresql.conf"), "a") as conf:
        conf.write("\n".join(defaults + list(settings)) + "\n")
    run(as_server_user([pg_bin("pg_ctl"), "-D", data, "-l", os.path.join(directory, "server.log"),
                        "-w", "-t", "60", "start"]))
    address = "postgresql://%s:%d" % (urllib.parse.quote(directory, safe=""), port)
    with open(os.path.join(directory, "uri"), "w") as out:
        out.write(address + "\n")
    run([pg_bin("psql"), "-X", "-q", "-v", "ON_ERROR_STOP=1", "-d",
         address + "/postgres?user=" + SUPERUSER, "-c",
         "create role guard login password '%s'" % GUARD_PASSWORD])
    with open(os.path.join(directory, "tcp_uri"), "w") as out:
        out.write("postgresql://127.0.0.1:%d\n" % port)
    print("PostgreSQL server running at " + address)


def socket_uri(directory):
    with open(os.path.join(directory, "uri")) as address:
        return address.read().strip()


def fresh_database(directory, name):
    for statement in ('drop database if exists "%s" with (force)' % name,
                      'create database "%s"' % name):
        run([pg_bin("psql"), "-X", "-q", "-v", "ON_ERROR_STOP=1", "-d",
             socket_uri(directory) + "/postgres?user=" + SUPERUSER, "-c", statement])


def main():
    commands = {"start": 3, "stop": 3, "database": 4}
    if len(sys.argv) < 2 or commands.get(sys.argv[1]) != len(sys.argv):
        sys.exit(__doc__)
    directory = os.path.abspath(sys.argv[2])
    if sys.argv[1] == "start":
        start(directory)
    elif sys.argv[1] == "stop":
        stop(directory)
    else:
        fresh_database(directory, sys.argv[3])


if __name__ == "__main__":
    main()
