#!/usr/bin/env node
// Serves the web page's folder: http://127.0.0.1:8000 by default; with --host ADDR, HTTPS on
// that address for a tablet on the local network (browsers run service workers only on
// localhost or HTTPS), with a certificate made on the spot and kept, so a tablet trusts it once.
//   node serve.mjs --root DIR [--host ADDR] [--port N] [--cert-dir DIR]
// Files go out gzipped where the browser takes it, with ETags and no-cache, so that a reload
// always checks for a newer build. Only files below the root are ever served.
import {execFileSync} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
  '.png': 'image/png', '.pem': 'application/x-x509-ca-cert', '.crt': 'application/x-x509-ca-cert',
};

export function parseArgs(argv) {
  const out = {root: '', host: '', port: 8000, certDir: ''};
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`option ${a} needs a value`);
      return argv[++i];
    };
    if (a === '--root') out.root = value();
    else if (a === '--host') out.host = value();
    else if (a === '--cert-dir') out.certDir = value();
    else if (a === '--port') {
      const v = value();
      out.port = Number(v);
      if (!/^\d+$/.test(v) || out.port > 65535) throw new Error(`bad --port '${v}'`);
    } else throw new Error(`unknown option '${a}'`);
  }
  if (!out.root) throw new Error('--root DIR is needed');
  // The address goes into the certificate: an IP address or a plain host name, nothing else.
  if (out.host && !net.isIP(out.host) && !/^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$/.test(out.host)) {
    throw new Error(`bad --host '${out.host}': expected an IP address or a host name`);
  }
  return out;
}

function defaultCertDir() {
  const base = process.env.XDG_DATA_HOME || path.join(os.homedir(), '.local', 'share');
  return path.join(base, 'fretbloom', 'web-cert');
}

// A self-signed certificate for the address, made once and kept while it has a month left.
export function certificateFor(host, dir) {
  fs.mkdirSync(dir, {recursive: true, mode: 0o700});
  const cert = path.join(dir, `${host}.crt`);
  const key = path.join(dir, `${host}.key`);
  if (fs.existsSync(cert) && fs.existsSync(key)) {
    const left = new crypto.X509Certificate(fs.readFileSync(cert)).validTo;
    if (Date.parse(left) - Date.now() > 30 * 24 * 3600 * 1000) return {cert, key, made: false};
  }
  const san = net.isIP(host) ? `IP:${host}` : `DNS:${host}`;
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-sha256',
    '-days', '825', '-keyout', key, '-out', cert, '-subj', `/CN=Fretbloom on ${host}`,
    '-addext', `subjectAltName=${san}`,
    '-addext', 'basicConstraints=critical,CA:TRUE',
    '-addext', 'keyUsage=critical,digitalSignature,keyEncipherment,keyCertSign',
    '-addext', 'extendedKeyUsage=serverAuth'], {stdio: ['ignore', 'ignore', 'pipe']});
  fs.chmodSync(key, 0o600);
  return {cert, key, made: true};
}

// Maps a request path to a file below root, or null.
export function fileFor(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  const full = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
  if (full !== root && !full.startsWith(root + path.sep)) return null;
  if (full === root || decoded.endsWith('/')) return path.join(full, 'index.html');
  return full;
}

export function makeHandler(root, extra = {}) {
  const zipped = new Map();  // file -> {tag, body}
  return (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, {Allow: 'GET, HEAD'}).end();
      return;
    }
    const pathname = new URL(req.url, 'http://x').pathname;
    const file = extra[pathname] || fileFor(root, pathname);
    let stat;
    try {
      stat = file && fs.statSync(file);
    } catch {
      stat = null;
    }
    if (!stat || !stat.isFile()) {
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
      return;
    }
    const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache', ETag: tag, Vary: 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    if (req.headers['if-none-match'] === tag) {
      res.writeHead(304, headers).end();
      return;
    }
    let body = fs.readFileSync(file);
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      let z = zipped.get(file);
      if (!z || z.tag !== tag) {
        z = {tag, body: zlib.gzipSync(body, {level: 9})};
        zipped.set(file, z);
      }
      body = z.body;
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  };
}

// Starts the server; resolves to {server, url} once it listens.
export function serve(options) {
  const root = path.resolve(options.root);
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    return Promise.reject(new Error(`${root} has no index.html: build the page first (./play --web does)`));
  }
  let server;
  let url;
  let note = '';
  if (options.host) {
    const {cert, key, made} = certificateFor(options.host, options.certDir || defaultCertDir());
    server = https.createServer({cert: fs.readFileSync(cert), key: fs.readFileSync(key)},
      makeHandler(root, {'/fretbloom.crt': cert}));
    const shown = net.isIPv6(options.host) ? `[${options.host}]` : options.host;
    url = `https://${shown}:${options.port}/`;
    note = `${made ? 'made' : 'using'} the certificate ${cert}; a tablet trusts it once from ${url}fretbloom.crt (see README.md)`;
  } else {
    server = http.createServer(makeHandler(root));
    url = `http://127.0.0.1:${options.port}/`;
  }
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(options.port, options.host || '127.0.0.1', () => {
      const port = server.address().port;
      resolve({server, url: url.replace(`:${options.port}/`, `:${port}/`), note});
    });
  });
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (e) {
    console.error(`serve: ${e.message}`);
    process.exit(2);
  }
  serve(options).then(({url, note}) => {
    if (note) console.log(note);
    console.log(`Fretbloom is served at ${url} (Ctrl-C stops it)`);
  }, (e) => {
    console.error(`serve: ${e.message}`);
    process.exit(1);
  });
}
