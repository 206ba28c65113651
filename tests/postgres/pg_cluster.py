"""PostgreSQL as deployed past one server, for the tests: a primary with a
synchronous streaming standby, and PgBouncer in front of a server. Each part
lives in a directory of its own under the one given, listens on loopback and
UNIX sockets only, and runs as the user nobody when the tests run as root.

    Cluster(DIR).start()      DIR/primary and DIR/standby (pg_basebackup -R)
    Pooler(DIR, server).start()   PgBouncer in transaction mode on a free port

Every wait polls for what it waits for, within a deadline.
"""
import os
import pwd
import shutil
import subprocess
import time
import urllib.parse

import pg_server

STANDBY_NAME = "standby1"


def make_directory(path):
    os.makedirs(path, mode=0o700, exist_ok=True)
    if os.getuid() == 0:
        nobody = pwd.getpwnam("nobody")
        os.chown(path, nobody.pw_uid, nobody.pw_gid)


def read_line(path):
    with open(path) as source:
        return source.read().strip()


def psql(address, statement, database="postgres"):
    """The rows `statement` gives on the server at `address`, '|'-separated."""
    return pg_server.run([pg_server.pg_bin("psql"), "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1",
                          "-d", address + "/" + database + "?user=" + pg_server.SUPERUSER,
                          "-c", statement]).strip()


def poll(what, check, seconds=60):
    deadline = time.monotonic() + seconds
    while not check():
        if time.monotonic() > deadline:
            raise SystemExit("pg_cluster: gave up waiting for " + what)
        time.sleep(0.05)


class Server:
    """One server of the cluster: its directory, socket address and port."""

    def __init__(self, directory):
        self.directory = directory
        self.data = os.path.join(directory, "data")

    @property
    def address(self):
        return read_line(os.path.join(self.directory, "uri"))

    @property
    def port(self):
        return int(read_line(os.path.join(self.directory, "tcp_uri")).rsplit(":", 1)[1])

    def host_port(self):
        """The server as one host:port of a multi-host URI (its socket)."""
        return urllib.parse.quote(self.directory, safe="") + ":%d" % self.port

    def ctl(self, *arguments):
        pg_server.run(pg_server.as_server_user([pg_server.pg_bin("pg_ctl"), "-D", self.data,
                                                "-w", "-t", "60"] + list(arguments)))

    def query(self, statement, database="postgres"):
        return psql(self.address, statement, database)


class Cluster:
    def __init__(self, directory):
        self.directory = os.path.abspath(directory)
        self.primary = Server(os.path.join(self.directory, "primary"))
        self.standby = Server(os.path.join(self.directory, "standby"))

    def start(self):
        self.stop()
        make_directory(self.directory)
        pg_server.start(self.primary.directory,
                        settings=["synchronous_commit=on", "wal_level=replica", "max_wal_senders=4",
                                  "wal_keep_size='64MB'", "hot_standby=on"],
                        hba=["local replication %s trust" % pg_server.SUPERUSER])
        make_directory(self.standby.directory)
        pg_server.run(pg_server.as_server_user(
            [pg_server.pg_bin("pg_basebackup"), "-D", self.standby.data, "-R", "-X", "stream",
             "-c", "fast", "-d", "host=%s port=%d user=%s" % (
                 self.primary.directory, self.primary.port, pg_server.SUPERUSER)]))
        port = pg_server.free_port()
        # The base backup copied the primary's settings: the standby gets its
        # own port and socket, its name for the primary, and no synchronous
        # standby of its own, or once promoted it would wait for ever on
        # every commit.
        with open(os.path.join(self.standby.data, "postgresql.conf"), "a") as conf:
            conf.write("port=%d\nunix_socket_directories='%s'\ncluster_name='%s'\n"
                       "synchronous_standby_names=''\n"
                       % (port, self.standby.directory, STANDBY_NAME))
        self.standby.ctl("-l", os.path.join(self.standby.directory, "server.log"), "start")
        with open(os.path.join(self.standby.directory, "uri"), "w") as out:
            out.write("postgresql://%s:%d\n" % (urllib.parse.quote(self.standby.directory, safe=""),
                                                port))
        with open(os.path.join(self.standby.directory, "tcp_uri"), "w") as out:
            out.write("postgresql://127.0.0.1:%d\n" % port)
        # From now on commits wait until the standby has the transaction's
        # WAL on disk.
        self.primary.query("alter system set synchronous_standby_names = '%s'" % STANDBY_NAME)
        self.primary.query("select pg_reload_conf()")
        poll("the standby to replicate synchronously", lambda: self.primary.query(
            "select sync_state from pg_stat_replication") == "sync")

    def hosts(self, *servers):
        """The servers as the host list of one URI, in the order given."""
        return "postgresql://" + ",".join(server.host_port() for server in servers)

    def stop(self):
        for server in (self.standby, self.primary):
            pg_server.stop(server.directory)
        shutil.rmtree(self.directory, ignore_errors=True)


class Pooler:
    """PgBouncer in transaction pooling mode in front of `server` (a
    Server), with `pool_size` server connections per database and user."""

    def __init__(self, directory, server, pool_size=4):
        self.directory = os.path.abspath(directory)
        self.server = server
        self.pool_size = pool_size
        self.port = None
        self.process = None

    @property
    def address(self):
        return "postgresql://127.0.0.1:%d" % self.port

    def start(self):
        make_directory(self.directory)
        self.port = pg_server.free_port()
        users = os.path.join(self.directory, "users.txt")
        with open(users, "w") as out:
            out.write('"%s" ""\n' % pg_server.SUPERUSER)
        config = os.path.join(self.directory, "pgbouncer.ini")
        with open(config, "w") as out:
            out.write("""[databases]
* = host=%(socket)s port=%(port)d user=%(user)s

[pgbouncer]
listen_addr = 127.0.0.1
listen_port = %(listen)d
unix_socket_dir =
auth_type = trust
auth_file = %(users)s
pool_mode = transaction
default_pool_size = %(pool)d
max_client_conn = 200
server_reset_query =
ignore_startup_parameters = extra_float_digits
logfile = %(log)s
pidfile =
""" % {"socket": self.server.directory, "port": self.server.port, "user": pg_server.SUPERUSER,
       "listen": self.port, "users": users, "pool": self.pool_size,
       "log": os.path.join(self.directory, "pgbouncer.log")})
        if os.getuid() == 0:
            nobody = pwd.getpwnam("nobody")
            for path in (users, config):
                os.chown(path, nobody.pw_uid, nobody.pw_gid)
        program = shutil.which("pgbouncer") or "/usr/sbin/pgbouncer"
        if not os.path.exists(program):
            raise SystemExit("pg_cluster: pgbouncer not found (install the pgbouncer package)")
        self.process = subprocess.Popen(pg_server.as_server_user([program, config]),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def answers():
            if self.process.poll() is not None:
                raise SystemExit("pg_cluster: pgbouncer ended at start")
            try:
                return psql(self.address, "select 1") == "1"
            except SystemExit:
                return False
        poll("PgBouncer to answer", answers)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.directory, ignore_errors=True)
