'use strict'
// The AMF side of the interop tests, played by bytearray-node.
// stdin: {"format": "amf0"|"amf3", "mode": "encode"} -> stdout {"cases": {name: hex}}
// stdin: {"format", "mode": "check", "identity": bool, "cases": {name: hex}}
//   -> stdout {"results": {name: ""}} ("" when the bytes decode to the case's value, else what differed)
// Both sides name the same cases; the C++ test holds the matching values.

const ByteArray = require('bytearray-node')
const { ObjectEncoding } = require('bytearray-node/enums/')

class Point {
  constructor (x, y) {
    this.x = x
    this.y = y
  }
}
ByteArray.registerClassAlias(ObjectEncoding.AMF0, 'com.example.Point', Point)

function bytes (list) {
  const b = new ByteArray()
  for (const x of list) b.writeUnsignedByte(x)
  return b
}

const common = {
  str_empty: () => '',
  str_ascii: () => 'hello',
  str_unicode: () => '\u00e9t\u00e9 \u20ac \u{1F600}',
  str_long: () => 'x'.repeat(70000),
  bool_true: () => true,
  bool_false: () => false,
  null_value: () => null,
  undefined_value: () => undefined,
  date: () => new Date(1700000000123),
  cycle: () => { const o = {}; o.self = o; return o }
}

const cases = {
  amf3: {
    ...common,
    int_zero: () => 0,
    int_one: () => 1,
    int_neg: () => -1,
    int_max: () => 268435455,
    int_min: () => -268435456,
    int_over: () => 268435456,
    int_under: () => -268435457,
    double_frac: () => 1.5,
    double_neg: () => -0.125,
    double_big: () => 1e300,
    double_uint: () => 4294967295,
    array_dense: () => [1, 'a', 2.5, true],
    array_nested: () => [[1, 2], [3, [4]]],
    array_mixed: () => { const a = [1, 2]; a.k = 'v'; return a },
    array_assoc: () => { const a = []; a.k = 'v'; return a },
    object: () => ({ name: 'x', n: 1, d: 2.5, nested: { list: [1, 2], flag: false } }),
    object_empty: () => ({}),
    object_refs: () => { const o = { x: 1 }; return [o, o, { y: o }] },
    string_refs: () => ['a', 'a', 'b', 'a'],
    traits_refs: () => [{ a: 1 }, { a: 2 }],
    date_refs: () => { const d = new Date(0); return [d, d] },
    bytes: () => bytes([1, 2, 255]),
    vector_int: () => new Int32Array([1, 2147483647]),
    vector_uint: () => new Uint32Array([0, 4294967295]),
    vector_double: () => new Float64Array([1.5, -2])
  },
  amf0: {
    ...common,
    num_zero: () => 0,
    num_frac: () => 1.5,
    num_neg: () => -1,
    num_big: () => 268435456,
    num_max: () => 1.7976931348623157e308,
    object: () => ({ name: 'x', n: 1, nested: { flag: false, list: [1, 'a'] } }),
    ecma_array: () => [1, 'a', 2.5],
    ecma_assoc: () => { const a = []; a.k = 'v'; return a },
    object_refs: () => { const o = { x: 1 }; return { a: o, b: o } },
    date_refs: () => { const d = new Date(0); return { a: d, b: d } },
    typed: () => new Point(1, 2)
  }
}

function bytesOf (v) {
  if (v instanceof ByteArray) return Array.from(v.buffer)
  if (v && Array.isArray(v.data)) return v.data // the AMF3 decoder's byte stream
  return null
}

// Structural comparison; containers (not dates) must also alias alike when identity is asked for.
function diff (expected, actual, path, seen, identity) {
  if (expected === null || expected === undefined || typeof expected !== 'object') {
    if (typeof expected === 'number' && typeof actual === 'number' && Number.isNaN(expected) && Number.isNaN(actual)) return ''
    return expected === actual ? '' : `${path}: expected ${String(expected)}, got ${String(actual)}`
  }
  if (expected instanceof Date) {
    return actual instanceof Date && actual.getTime() === expected.getTime() ? '' : `${path}: expected date ${expected.getTime()}, got ${String(actual)}`
  }
  const eb = bytesOf(expected)
  if (eb) {
    const ab = bytesOf(actual)
    return ab && ab.join(',') === eb.join(',') ? '' : `${path}: expected bytes ${eb}, got ${ab}`
  }
  if (ArrayBuffer.isView(expected)) {
    return actual && actual.constructor === expected.constructor && Array.from(actual).join(',') === Array.from(expected).join(',')
      ? '' : `${path}: expected ${expected.constructor.name} [${Array.from(expected)}], got ${actual && actual.constructor.name} [${actual && Array.from(actual)}]`
  }
  if (typeof actual !== 'object' || actual === null) return `${path}: expected a container, got ${String(actual)}`
  if (seen.has(expected)) {
    return !identity || seen.get(expected) === actual ? '' : `${path}: expected the same object as before`
  }
  seen.set(expected, actual)
  if (Array.isArray(expected) !== Array.isArray(actual)) return `${path}: array expected ${Array.isArray(expected)}`
  if (expected.constructor.name !== actual.constructor.name) return `${path}: expected class ${expected.constructor.name}, got ${actual.constructor.name}`
  // Object.keys, not length: the peer takes an ECMA array's count for its length.
  const ek = Object.keys(expected)
  const ak = Object.keys(actual)
  if (ek.join('\u0000') !== ak.join('\u0000')) return `${path}: expected keys [${ek}], got [${ak}]`
  for (const k of ek) {
    const d = diff(expected[k], actual[k], `${path}.${k}`, seen, identity)
    if (d) return d
  }
  return ''
}

function encoder (format) {
  const ba = new ByteArray()
  ba.objectEncoding = format === 'amf0' ? ObjectEncoding.AMF0 : ObjectEncoding.AMF3
  return ba
}

function main (request) {
  const table = cases[request.format]
  if (!table) throw new Error(`unknown format ${request.format}`)
  if (request.mode === 'encode') {
    const out = {}
    for (const [name, make] of Object.entries(table)) {
      const ba = encoder(request.format)
      ba.writeObject(make())
      out[name] = Buffer.from(ba.buffer).toString('hex')
    }
    return { cases: out }
  }
  if (request.mode === 'check') {
    const results = {}
    for (const [name, hex] of Object.entries(request.cases)) {
      if (!table[name]) { results[name] = 'no such case'; continue }
      try {
        const ba = new ByteArray(Buffer.from(hex, 'hex'))
        ba.objectEncoding = request.format === 'amf0' ? ObjectEncoding.AMF0 : ObjectEncoding.AMF3
        ba.position = 0
        const value = ba.readObject()
        results[name] = diff(table[name](), value, name, new Map(), request.identity) ||
          (ba.bytesAvailable !== 0 ? `${ba.bytesAvailable} bytes left over` : '')
      } catch (e) {
        results[name] = `decode failed: ${e.message}`
      }
    }
    return { results }
  }
  throw new Error(`unknown mode ${request.mode}`)
}

let input = ''
process.stdin.setEncoding('utf8')
process.stdin.on('data', (chunk) => { input += chunk })
process.stdin.on('end', () => {
  process.stdout.write(JSON.stringify(main(JSON.parse(input))))
})
