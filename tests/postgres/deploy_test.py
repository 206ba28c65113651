#!/usr/bin/env python3
"""The package against PostgreSQL as deployed past one server, through the
real launcher:

    deploy_test.py --bin BIN --examples DIR cluster
        a primary with a synchronous standby: target_session_attrs choosing
        the right host in both orders of the host list, a write refused on
        the standby, examples/reconnect.rexx going on through a failover
        (the primary stopped with pg_ctl stop -m immediate mid-loop, the
        standby promoted) with every acknowledged row on the new primary,
        and a commit that waits for a standby that is not there ending
        within MSQL_CALL_TIMEOUT.
    deploy_test.py --bin BIN pooler
        PgBouncer in transaction mode: binds, transactions, a cursor,
        streamed cursors (read through, closed early, in a transaction),
        describe, READONLY, msqladmin -h list, and 16 scripts at once over
        a pool of 4 server connections, each getting its own rows only.

The servers and the pooler run in a temporary directory, on loopback and
UNIX sockets only, and are stopped at the end.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pg_cluster  # noqa: E402
import pg_server  # noqa: E402

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, flush=True)


def environment(extra=None):
    env = {name: value for name, value in os.environ.items()
           if not name.startswith("PG") and name not in ("DORVAK_DEBUG", "MSQL_CALL_TIMEOUT")}
    env["PGUSER"] = pg_server.SUPERUSER
    env.update(extra or {})
    return env


def run_script(bin_dir, work, name, text, args=(), env=None, timeout=120):
    path = os.path.join(work, name)
    with open(path, "w") as out:
        out.write(text)
    return subprocess.run([os.path.join(bin_dir, "dorvak"), path] + list(args), cwd=work,
                          env=environment(env), stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=timeout, text=True)


def expect_output(result, wanted, what):
    got = result.stdout.strip().splitlines()
    check(result.returncode == 0 and got == wanted.strip().splitlines(),
          "%s: status %d, output\n%s\nwanted\n%s" % (what, result.returncode, result.stdout, wanted))


# Where each target_session_attrs lands, for a host list in either order.
HOSTS_SCRIPT = r"""
parse arg primary_first standby_first .
do attrs = 1 to 4
  wanted = word('read-write primary standby prefer-standby', attrs)
  do order = 1 to 2
    address = word(primary_first standby_first, order) || '/shop?target_session_attrs=' || wanted
    if SQLCONNECT('c', , , 'shop', address) \= 0 then do
      say wanted order 'failed:' sqlca.sqlerrm
      iterate
    end
    call SQLCOMMAND 'q', 'select pg_is_in_recovery() as standby'
    call SQLGETINFO 'c', 'READONLY', 'ro.'
    say wanted 'order' order 'standby' q.standby.1 'readonly' ro.1
    call SQLDISCONNECT 'c'
  end
end
call SQLCONNECT 'c', , , 'shop', standby_first || '/shop?target_session_attrs=standby'
say SQLCOMMAND('insert into events values (0)') sqlca.sqlstate sqlca.sqlerrm
"""

HOSTS_WANTED = """
read-write order 1 standby f readonly 0
read-write order 2 standby f readonly 0
primary order 1 standby f readonly 0
primary order 2 standby f readonly 0
standby order 1 standby t readonly 1
standby order 2 standby t readonly 1
prefer-standby order 1 standby t readonly 1
prefer-standby order 2 standby t readonly 1
-1 25006 cannot execute INSERT in a read-only transaction
"""

# A commit that waits for a synchronous standby that is not there.
WAITING_SCRIPT = r"""
parse arg address .
call SQLCONNECT 'c', , , 'shop', address
call SQLCOMMAND 'begin'
call SQLCOMMAND 'insert into events values (-1)'
call time 'R'
say 'commit' SQLCOMMIT() sqlca.sqlstate sqlca.sqlerrm
say 'within the deadline' (time('E') < 30)
say 'then' SQLCOMMAND('select 1') sqlca.sqlstate
"""

WAITING_WANTED = """
commit -1 08006 No answer from the PostgreSQL server within 3 seconds (MSQL_CALL_TIMEOUT): the connection is closed, and the statement may still complete on the server
within the deadline 1
then -1 08003
"""


HELD = 100  # the row in flight when the primary stops


def rows_on(server, statement):
    try:
        return server.query(statement, "shop")
    except SystemExit:
        return ""


def test_cluster(args, work):
    cluster = pg_cluster.Cluster(os.path.join(work, "c"))
    try:
        cluster.start()
        cluster.primary.query("create database shop")
        cluster.primary.query("create table events (id int primary key)", "shop")
        # Row HELD waits in its insert while the test holds advisory lock 1
        # on the primary: the primary is stopped with rows before it
        # acknowledged and that one in flight, however fast the loop runs.
        # The promoted standby has no holder, so the row goes in there.
        cluster.primary.query(
            "create function hold() returns trigger language plpgsql as $$ begin "
            "if new.id = %d then perform pg_advisory_xact_lock_shared(1); end if; "
            "return new; end $$; "
            "create trigger hold before insert on events for each row execute function hold()"
            % HELD, "shop")
        primary_first = cluster.hosts(cluster.primary, cluster.standby)
        standby_first = cluster.hosts(cluster.standby, cluster.primary)
        result = run_script(args.bin, work, "hosts.rexx", HOSTS_SCRIPT,
                            [primary_first, standby_first])
        expect_output(result, HOSTS_WANTED, "target_session_attrs")

        # The example's loop, with the primary stopped under it.
        rows = 300
        holder = subprocess.Popen(
            [pg_server.pg_bin("psql"), "-X", "-q", "-d",
             cluster.primary.address + "/shop?user=" + pg_server.SUPERUSER],
            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True)
        holder.stdin.write("select pg_advisory_lock(1);\n")
        holder.stdin.flush()
        pg_cluster.poll("the test's advisory lock", lambda: rows_on(
            cluster.primary, "select count(*) from pg_locks where locktype = 'advisory' "
            "and granted") == "1")
        loop = subprocess.Popen(
            [os.path.join(args.bin, "dorvak"), os.path.join(args.examples, "reconnect.rexx"),
             primary_first + "/shop?target_session_attrs=read-write", "shop", str(rows)],
            cwd=work, env=environment(), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            text=True)
        waiting = "%d 1" % (HELD - 1)
        pg_cluster.poll("the loop to wait at row %d" % HELD, lambda: loop.poll() is not None or rows_on(
            cluster.primary, "select (select count(*) from events) || ' ' || (select count(*) "
            "from pg_locks where locktype = 'advisory' and not granted)") == waiting)
        check(loop.poll() is None, "the loop ended before the primary was stopped")
        cluster.primary.ctl("-m", "immediate", "stop")
        cluster.standby.ctl("promote")
        holder.stdin.close()
        holder.wait(timeout=60)
        output, _ = loop.communicate(timeout=180)
        lines = output.splitlines()
        check(loop.returncode == 0, "reconnect.rexx: status %d\n%s" % (loop.returncode,
                                                                    "\n".join(lines[-20:])))
        lost = [line for line in lines if line.startswith("connection lost")]
        check(any(line.startswith("connection lost at row %d " % HELD) for line in lost),
              "the loop did not lose its connection at row %d: %s" % (HELD, lost))
        check(lost and all("(08006)" in line or "(57P01)" in line for line in lost),
              "the break's SQLSTATE: %s" % lost)
        check(any("The connection to the PostgreSQL server was lost" in line for line in lost),
              "the break's message: %s" % lost)
        check(lines.count("connected") >= 2, "reconnect.rexx did not connect again")
        acknowledged = {int(line.split()[1]) for line in lines if line.startswith("committed ")}
        present = {int(row) for row in rows_on(cluster.standby, "select id from events").split()}
        check(acknowledged and not acknowledged - present,
              "acknowledged rows missing on the new primary: %s"
              % sorted(acknowledged - present)[:20])
        check(present >= set(range(1, rows + 1)), "rows missing on the new primary: %s"
              % sorted(set(range(1, rows + 1)) - present)[:20])
        print("failover: %d rows acknowledged, all on the new primary; %s"
              % (len(acknowledged), lost[0] if lost else "no break seen"), flush=True)

        # A promoted server told to wait for a standby it does not have.
        cluster.standby.query("alter system set synchronous_standby_names = 'ghost'")
        cluster.standby.query("select pg_reload_conf()")
        started = time.monotonic()
        result = run_script(args.bin, work, "waiting.rexx", WAITING_SCRIPT,
                            [cluster.standby.address], env={"MSQL_CALL_TIMEOUT": "3"})
        expect_output(result, WAITING_WANTED, "a commit waiting for a missing standby")
        check(time.monotonic() - started < 30, "the waiting commit took %.0f s"
              % (time.monotonic() - started))
    finally:
        cluster.stop()


FEATURES_SCRIPT = r"""
parse arg address .
call SQLCONNECT 'c', , , 'pool', address
say 'readonly' SQLGETINFO('c', 'READONLY')
call SQLCOMMAND 'create table items (id int primary key, name varchar(20))'
do i = 1 to 3
  say 'bind' SQLCOMMAND('r', 'insert into items values (?, ?)', i, 'name' i) sqlca.rowcount
end
call SQLCOMMAND 'begin'
call SQLCOMMAND 'r', 'insert into items values (?, ?)', 4, 'gone'
say 'rollback' SQLROLLBACK()
call SQLCOMMAND 'begin'
call SQLCOMMAND 'r', 'insert into items values (?, ?)', 5, 'kept'
say 'commit' SQLCOMMIT()
call SQLCOMMAND 'begin'
call SQLCOMMAND 'insert into items values (1, ''dup'')'
say 'failed commit' SQLCOMMIT() sqlca.sqlstate
call SQLCOMMAND 'q', 'select id from items order by id'
say 'rows' q.id.0 ':' q.id.1 q.id.2 q.id.3 q.id.4
call SQLPREPARE 'p', 'select id, name from items where id >= ? order by id'
call SQLOPEN 'p', 2
do while SQLFETCH('p') > 0
  say 'fetched' p.id p.name
end
call SQLDESCRIBE 'p', 'd'
call SQLCLOSE 'p'
say 'describe' d.column.name.1 d.column.type.1 d.column.name.2 d.column.type.2 d.column.size.2
call SQLDISPOSE 'p'
say 'set' SQLCOMMAND('set search_path = elsewhere') sqlca.sqlstate sqlca.sqlerrm
call SQLCOMMAND 'begin'
say 'set local' SQLCOMMAND('set local search_path = elsewhere')
call SQLCOMMAND 'q', 'select current_setting(''search_path'') as path'
say 'in the transaction' q.path.1
call SQLCOMMIT
call SQLVARIABLE 'STREAMING', 1
call SQLPREPARE 'g', 'select g from generate_series(1, 3000) g'
call SQLOPEN 'g'
n = 0
do while SQLFETCH('g') > 0
  n = n + 1
end
say 'streamed' n sqlca.rowcount
call SQLPREPARE 'g', 'select a.g from generate_series(1, 3000) a(g), generate_series(1, 3000) b(g)'
call SQLOPEN 'g'
say 'streamed, closed early' SQLFETCH('g') SQLCLOSE('g')
say 'after it' SQLCOMMAND('q', 'select 7 as seven') q.seven.1
call SQLCOMMAND 'begin'
call SQLCOMMAND 'insert into items values (6, ''in'')'
call SQLPREPARE 'h', 'select g from generate_series(1, 30000) g'
call SQLOPEN 'h'
say 'streamed in a transaction, closed early' SQLFETCH('h', 2) h.g.2 SQLCLOSE('h') SQLCOMMIT()
call SQLCOMMAND 'q', 'select name from items where id = 6'
say 'its transaction committed' q.name.1
call SQLDISCONNECT 'c'
"""

FEATURES_WANTED = """
readonly 0
bind 0 1
bind 0 1
bind 0 1
rollback 0
commit 0
failed commit -1 25P02
rows 4 : 1 2 3 5
fetched 2 name 2
fetched 3 name 3
fetched 5 kept
describe ID INT NAME CHAR 20
set -1 0A000 Through a connection pooler a session setting does not last: use SET LOCAL inside a transaction
set local 0
in the transaction elsewhere
streamed 3000 3000
streamed, closed early 1024 0
after it 0 7
streamed in a transaction, closed early 2 2 0 0
its transaction committed in
"""

# One of many scripts at once: its rows in, each read back at once and
# all of them at the end; a wrong answer shows as a mismatch.
CLIENT_SCRIPT = r"""
parse arg address tag rows .
if SQLCONNECT('c', , , 'pool', address) \= 0 then do
  say 'connect' sqlca.sqlerrm
  exit 1
end
bad = 0
do n = 1 to rows
  if n // 10 = 1 then call SQLCOMMAND 'begin'
  if SQLCOMMAND('r', 'insert into mix values (?, ?, ?)', tag, n, tag * 100000 + n) \= 0 then bad = bad + 1
  call SQLCOMMAND 'q', 'select v from mix where tag = ? and n = ?', tag, n
  if q.v.0 \= 1 | q.v.1 \= tag * 100000 + n then bad = bad + 1
  if n // 10 = 0 then if SQLCOMMIT() \= 0 then bad = bad + 1
end
call SQLCOMMIT
call SQLCOMMAND 's', 'select count(*) as c, sum(v) as t, min(tag) as lo, max(tag) as hi from mix where tag = ?', tag
say 'tag' tag 'rows' s.c.1 'sum' s.t.1 'tags' s.lo.1 s.hi.1 'bad' bad
"""


def test_pooler(args, work):
    server = pg_cluster.Server(os.path.join(work, "server"))
    pg_server.start(server.directory)
    pooler = pg_cluster.Pooler(os.path.join(work, "pooler"), server, pool_size=4)
    try:
        server.query("create database pool")
        pooler.start()
        result = run_script(args.bin, work, "features.rexx", FEATURES_SCRIPT, [pooler.address])
        expect_output(result, FEATURES_WANTED, "through PgBouncer")
        listed = subprocess.run([os.path.join(args.bin, "msqladmin"), "-h", pooler.address, "list"],
                                env=environment(), stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, timeout=60)
        check(listed.returncode == 0 and "pool" in listed.stdout.split(),
              "msqladmin -h list through PgBouncer: %s" % listed.stdout)

        server.query("create table mix (tag int, n int, v int, primary key (tag, n))", "pool")
        path = os.path.join(work, "client.rexx")
        with open(path, "w") as out:
            out.write(CLIENT_SCRIPT)
        scripts, rows = 16, 200
        clients = [subprocess.Popen([os.path.join(args.bin, "dorvak"), path, pooler.address,
                                     str(tag), str(rows)], cwd=work, env=environment(),
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                   for tag in range(1, scripts + 1)]
        for tag, client in enumerate(clients, 1):
            output, _ = client.communicate(timeout=240)
            total = sum(tag * 100000 + n for n in range(1, rows + 1))
            wanted = "tag %d rows %d sum %d tags %d %d bad 0" % (tag, rows, total, tag, tag)
            check(client.returncode == 0 and output.strip() == wanted,
                  "script %d: status %d, %s (wanted %s)" % (tag, client.returncode,
                                                           output.strip(), wanted))
        counts = server.query("select tag, count(*) from mix group by tag order by tag", "pool")
        check(counts.split() == ["%d|%d" % (tag, rows) for tag in range(1, scripts + 1)],
              "rows per script on the server: %s" % counts.split())
        connections = server.query(
            "select count(*) from pg_stat_activity where datname = 'pool'")
        check(int(connections) <= 4, "server connections of the pool: %s" % connections)
        print("pooler: %d scripts of %d rows each through a pool of 4" % (scripts, rows),
              flush=True)
    finally:
        pooler.stop()
        pg_server.stop(server.directory)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--examples", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples"))
    parser.add_argument("what", choices=["cluster", "pooler"])
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)
    args.examples = os.path.abspath(args.examples)
    work = tempfile.mkdtemp(prefix="dvk-%s-" % args.what, dir="/tmp")
    pg_cluster.make_directory(work)
    os.chmod(work, 0o755)
    try:
        {"cluster": test_cluster, "pooler": test_pooler}[args.what](args, work)
    finally:
        subprocess.run(["rm", "-rf", work])
    if failures:
        sys.exit("%d failures" % len(failures))
    print("%s: all passed" % args.what)


if __name__ == "__main__":
    main()
