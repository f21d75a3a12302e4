#pragma once
// A web server on 127.0.0.1 for the tests of the HTTP client and the cloud client:
// python's http.server on port 0 (over TLS with an ssl.SSLContext when given a
// certificate), answering from a table of scripted answers that the test may rewrite
// at any time and recording the head and body of every request. Throw-away
// certificates (an authority, the server's, one for another host, one from another
// authority and an expired one) are made per run with openssl in a temporary folder.
// Every server is bounded by timeout(1) and stopped by its owner.
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace QorTest {

inline constexpr char kLoopbackServerScript[] = R"PY(
import http.server, json, os, ssl, sys

folder, certificate, key = sys.argv[1], sys.argv[2], sys.argv[3]

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    def log_message(self, *args):
        pass
    def answer(self):
        length = int(self.headers.get("Content-Length", "0") or "0")
        body = self.rfile.read(length) if length > 0 else b""
        record = {"requestline": self.requestline, "method": self.command, "target": self.path,
                  "version": self.request_version, "headers": [[k, v] for k, v in self.headers.items()],
                  "body": body.decode("latin-1")}
        with open(os.path.join(folder, "requests.jsonl"), "a") as f:
            f.write(json.dumps(record) + "\n")
        with open(os.path.join(folder, "routes.json")) as f:
            routes = json.load(f)
        route = routes.get(self.command + " " + self.path.split("?")[0]) or routes.get("*")
        if route is None:
            route = {"status": 404, "body": "not here"}
        text = route.get("body", "")
        if "{{seq}}" in text:
            try:
                text = text.replace("{{seq}}", str(json.loads(body.decode("utf-8"))["sequence-number"]))
            except Exception:
                pass
        data = text.encode("latin-1")
        if "repeat" in route:
            data = data * int(route["repeat"])
        head = "HTTP/1.0 %d Scripted\r\n" % route.get("status", 200)
        if route.get("date", True):
            head += "Date: %s\r\n" % self.date_time_string()
        for name, value in route.get("headers", []):
            head += "%s: %s\r\n" % (name, value)
        head += "Content-Length: %d\r\n" % (route.get("length", len(data)))
        head += "Connection: close\r\n\r\n"
        self.wfile.write(head.encode("latin-1") + data[: route.get("send", len(data))])
        self.wfile.flush()
    do_GET = do_POST = do_DELETE = do_PUT = answer

server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
if certificate:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
with open(os.path.join(folder, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
server.serve_forever()
)PY";

inline std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The throw-away certificates of one run. ok() is false when openssl failed.
class TestCertificates {
public:
    TestCertificates() : m_folder("qor-certs")
    {
        const std::string d = "'" + m_folder.path().string() + "'";
        const std::string conf = m_folder.file("ca.cnf").string();
        std::ofstream(conf) << "[ca]\ndefault_ca=own\n[own]\ndir=" << m_folder.path().string()
                            << "\ndatabase=$dir/index.txt\nnew_certs_dir=$dir\nserial=$dir/serial\n"
                               "default_md=sha256\npolicy=any\ncopy_extensions=copy\n[any]\ncommonName=supplied\n";
        std::ofstream(m_folder.file("index.txt"));
        std::ofstream(m_folder.file("serial")) << "1000\n";
        const std::string script =
            "set -e; cd " + d + "; " +
            "openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj /CN=QorTestCA "
            "-addext basicConstraints=critical,CA:TRUE -addext keyUsage=keyCertSign,cRLSign; "
            "openssl req -x509 -newkey rsa:2048 -nodes -keyout other-ca.key -out other-ca.pem -days 2 -subj /CN=OtherCA "
            "-addext basicConstraints=critical,CA:TRUE -addext keyUsage=keyCertSign,cRLSign; " +
            Leaf("server", "127.0.0.1", "DNS:127.0.0.1,IP:127.0.0.1", "ca") +
            Leaf("wronghost", "wrong.host.invalid", "DNS:wrong.host.invalid", "ca") +
            Leaf("otherca", "127.0.0.1", "DNS:127.0.0.1,IP:127.0.0.1", "other-ca") +
            "openssl req -newkey rsa:2048 -nodes -keyout expired.key -out expired.csr -subj /CN=127.0.0.1 "
            "-addext subjectAltName=DNS:127.0.0.1,IP:127.0.0.1; "
            "openssl ca -batch -config ca.cnf -cert ca.pem -keyfile ca.key -in expired.csr -out expired.pem "
            "-startdate 20200101000000Z -enddate 20200102000000Z; "
            "cat server.key server.pem > server.both; cat wronghost.key wronghost.pem > wronghost.both; "
            "cat otherca.key otherca.pem > otherca.both; cat expired.key expired.pem > expired.both";
        m_ok = RunCommand("( " + script + " ) >/dev/null 2>&1").ok();
    }
    bool ok() const { return m_ok; }
    std::string bundle() const { return m_folder.file("ca.pem").string(); }
    // "server", "wronghost", "otherca" or "expired": key and certificate in one file.
    std::string pair(const std::string& name) const { return m_folder.file(name + ".both").string(); }

private:
    static std::string Leaf(const std::string& name, const std::string& cn, const std::string& san, const std::string& ca)
    {
        return "openssl req -newkey rsa:2048 -nodes -keyout " + name + ".key -out " + name + ".csr -subj /CN=" + cn +
               "; printf 'subjectAltName=" + san + "\\nbasicConstraints=CA:FALSE\\n' > " + name + ".ext; " +
               "openssl x509 -req -in " + name + ".csr -CA " + ca + ".pem -CAkey " + ca + ".key -CAcreateserial -days 2 "
               "-out " + name + ".pem -extfile " + name + ".ext; ";
    }
    TempFolder m_folder;
    bool m_ok = false;
};

// One set per test program, made on first use and removed at exit.
inline const TestCertificates& SharedTestCertificates()
{
    static const TestCertificates certificates;
    return certificates;
}

class LoopbackHttpServer {
public:
    // An empty pair: plain HTTP; otherwise the key-and-certificate file of TestCertificates.
    explicit LoopbackHttpServer(const std::string& certificatePair = {}) : m_folder("qor-web")
    {
        std::ofstream(m_folder.file("server.py")) << kLoopbackServerScript;
        SetRoutes("{}");
        const std::string command = "timeout 120 " + std::string(Python::kInterpreter) + " '" +
                                    m_folder.file("server.py").string() + "' '" + m_folder.path().string() + "' '" +
                                    certificatePair + "' '" + certificatePair + "' >/dev/null 2>&1 & echo $!";
        const auto started = RunCommand(command);
        m_pid = started.ok() ? std::atoi(started.output.c_str()) : 0;
        for (int i = 0; i < 200 && m_pid > 0 && m_port.empty(); ++i) {
            m_port = ReadWholeFile(m_folder.file("port"));
            if (m_port.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    ~LoopbackHttpServer()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGTERM);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool running() const { return !m_port.empty(); }
    const std::string& port() const { return m_port; }
    std::string base(const std::string& scheme) const { return scheme + "://127.0.0.1:" + m_port; }

    // A JSON object from "METHOD /path" (or "*") to {"status", "body", "repeat", "headers",
    // "date" (false: no Date header), "length" (the announced length), "send" (bytes sent)}.
    // "{{seq}}" in a body stands for the "sequence-number" of the request's JSON body.
    void SetRoutes(const std::string& json) const
    {
        std::ofstream(m_folder.file("routes.tmp")) << json;
        std::filesystem::rename(m_folder.file("routes.tmp"), m_folder.file("routes.json"));
    }
    // One JSON record per request, in order.
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> lines;
        std::istringstream in(ReadWholeFile(m_folder.file("requests.jsonl")));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::string requestsFile() const { return m_folder.file("requests.jsonl").string(); }

private:
    TempFolder m_folder;
    int m_pid = 0;
    std::string m_port;
};

} // namespace QorTest
