// Random sources for withRandomSource(): scripted d6 faces, and a small seeded generator so long
// runs are repeatable.

/** The d6 faces given, in order; then a fixed fraction for anything else (roll ids). */
export function faces(...values) {
  const queue = [...values];
  return () => (queue.length > 0 ? (queue.shift() - 0.5) / 6 : 0.123);
}

/** The d6 faces given, in order; asking for more fails the test. */
export function strictFaces(...values) {
  const queue = [...values];
  return () => {
    if (queue.length === 0) throw new Error("The scripted dice ran out.");
    return (queue.shift() - 1) / 6 + 0.01;
  };
}

export function seeded(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
