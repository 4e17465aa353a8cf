'use strict'
// Times bytearray-node decoding an AMF3 bulk (amf_bench starts it with the bytes it decodes itself,
// or writes them with --amf-bulk-out=DIR), for a ratio against our decoder.
// Usage: NODE_PATH=.deps/npm/node_modules node bench/amf/decode_bulk.js FILE [ROUNDS]
const fs = require('fs')
const ByteArray = require('bytearray-node')

const bytes = fs.readFileSync(process.argv[2])
function once () {
  const ba = new ByteArray(bytes)
  ba.position = 0
  return ba.readObject()
}
const first = once()
if (!Array.isArray(first) || first.length !== 20000) throw new Error('unexpected bulk shape')
// Warm: the loop below times compiled code, not the first runs.
for (let i = 0; i < 3; i++) once()
const rounds = Number(process.argv[3] || 10)
const start = process.hrtime.bigint()
for (let i = 0; i < rounds; i++) once()
const seconds = Number(process.hrtime.bigint() - start) / 1e9
const mb = bytes.length * rounds / 1e6
console.log(JSON.stringify({ file: process.argv[2], bytes: bytes.length, rounds, msPerDecode: seconds * 1000 / rounds, MBps: mb / seconds }))
