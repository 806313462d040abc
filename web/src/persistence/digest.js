// A short digest of a text, for telling texts apart where no secret is at stake: two 32-bit
// FNV-1a passes with different seeds, and the length.
export function textDigest(text) {
  const value = String(text ?? "");
  let a = 0x811c9dc5;
  let b = 0x01000193 ^ value.length;
  for (let i = 0; i < value.length; i += 1) {
    const code = value.charCodeAt(i);
    a = Math.imul(a ^ code, 0x01000193);
    b = Math.imul(b ^ code, 0x5bd1e995);
  }
  return `${(a >>> 0).toString(36)}.${(b >>> 0).toString(36)}.${value.length.toString(36)}`;
}
