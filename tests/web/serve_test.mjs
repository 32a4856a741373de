// The page's server (host/web/serve.mjs): only files below the root, HTTPS with a certificate
// made once for the address, gzip and revalidation. Run by ctest through node's test runner.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import https from 'node:https';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, test} from 'node:test';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const {fileFor, parseArgs, serve} = await import(path.join(here, '..', '..', 'host', 'web', 'serve.mjs'));

// Everything the tests write lives in one folder that goes when they end; the secret sits
// beside the sites, one step above their roots.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'fb-serve-'));
after(() => fs.rmSync(scratch, {recursive: true, force: true}));

function site() {
  const root = fs.mkdtempSync(path.join(scratch, 'site-'));
  fs.writeFileSync(path.join(root, 'index.html'), '<!doctype html><title>Fretbloom</title>');
  fs.writeFileSync(path.join(root, 'fretbloom.js'), 'console.log("x");\n'.repeat(500));
  fs.writeFileSync(path.join(scratch, 'fb-secret.txt'), 'secret');
  return root;
}

function get(client, url, options = {}) {
  return new Promise((resolve, reject) => {
    client.get(url, options, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({res, body: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}

test('request paths never leave the root', () => {
  const root = '/srv/site';
  const cases = [
    ['/', '/srv/site/index.html'], ['/fretbloom.js', '/srv/site/fretbloom.js'],
    ['/a/../fretbloom.js', '/srv/site/fretbloom.js'], ['/../etc/passwd', '/srv/site/etc/passwd'],
    ['/%2e%2e/%2e%2e/etc/passwd', '/srv/site/etc/passwd'], ['/..%2f..%2fx', '/srv/site/x'],
    ['/x%00.js', null], ['/%E0%A4%A', null],
  ];
  for (const [url, want] of cases) assert.equal(fileFor(root, url), want, url);
});

test('the address that goes into the certificate is an IP address or a plain host name', () => {
  for (const host of ['127.0.0.1', '192.168.1.20', '::1', 'tablet-pc.local']) {
    assert.equal(parseArgs(['--root', '.', '--host', host]).host, host);
  }
  for (const host of ['a,b', 'x/CN=y', '-a', 'a b']) {
    assert.throws(() => parseArgs(['--root', '.', '--host', host]), /bad --host/, host);
  }
  assert.throws(() => parseArgs(['--root', '.', '--port', '70000']), /bad --port/);
  assert.throws(() => parseArgs([]), /--root/);
});

test('files go out gzipped when asked, and an unchanged file revalidates', async () => {
  const root = site();
  const {server, url} = await serve({root, port: 0});
  try {
    const zipped = await get(http, url + 'fretbloom.js', {headers: {'Accept-Encoding': 'gzip'}});
    assert.equal(zipped.res.headers['content-encoding'], 'gzip');
    assert.equal(zlib.gunzipSync(zipped.body).toString(), fs.readFileSync(path.join(root, 'fretbloom.js'), 'utf8'));
    const again = await get(http, url + 'fretbloom.js', {headers: {'If-None-Match': zipped.res.headers.etag}});
    assert.equal(again.res.statusCode, 304);
    assert.equal((await get(http, url + '..%2ffb-secret.txt')).res.statusCode, 404);
    assert.equal((await get(http, url + 'missing.js')).res.statusCode, 404);
  } finally {
    server.close();
  }
});

test('--host serves HTTPS with a certificate for that address, made once and kept', async () => {
  const root = site();
  const certDir = fs.mkdtempSync(path.join(scratch, 'cert-'));
  const first = await serve({root, port: 0, host: '127.0.0.1', certDir});
  first.server.close();
  const cert = fs.readFileSync(path.join(certDir, '127.0.0.1.crt'));
  assert.match(new crypto.X509Certificate(cert).subjectAltName, /IP Address:127\.0\.0\.1/);
  assert.equal(fs.statSync(path.join(certDir, '127.0.0.1.key')).mode & 0o777, 0o600);
  assert.match(first.note, /^made /);
  const {server, url, note} = await serve({root, port: 0, host: '127.0.0.1', certDir});
  try {
    assert.match(note, /^using /);
    assert.match(url, /^https:\/\/127\.0\.0\.1:\d+\/$/);
    // A client that trusts the certificate, as the tablet will once it is installed.
    const page = await get(https, url, {ca: cert});
    assert.equal(page.res.statusCode, 200);
    assert.match(page.body.toString(), /Fretbloom/);
    const offered = await get(https, url + 'fretbloom.crt', {ca: cert});
    assert.equal(offered.body.toString(), cert.toString());
  } finally {
    server.close();
  }
});
