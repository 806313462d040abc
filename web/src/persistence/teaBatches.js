// The herbal tea batches: under "tea_" + a brewer's id, the batch that brewer made last. Only that
// batch keeps its virtue; the key stays in this browser (it is neither exported nor saved).
export const TEA_KEY_PREFIX = "tea_";

/** The latest batch of the brewer, or null when unknown (or storage is refused). */
export function latestTeaBatch(creatorId) {
  if (!creatorId) return null;
  try {
    return globalThis.localStorage?.getItem(TEA_KEY_PREFIX + creatorId) ?? null;
  } catch {
    return null;
  }
}
