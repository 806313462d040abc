// Necromancy: the undead that follow a necromancer strike with Silver.

// One attack entry: "[M] 3", "[R] 2/2", optionally followed by its damage types in brackets,
// which may hold one nested pair ("(Normal (Silver on Crit))").
const ATTACK_ENTRY = /\[(?:M|R)\]\s*\d+(?:\/\d+)*(?:\s*\(((?:[^()]|\([^()]*\))*)\))?/g;
const SILVER_ON_CRITICAL = /\(?\s*silver on crit(?:ical)?\s*\)?/gi;

/** True when the character has the skill "Necromancy". */
export function hasNecromancy(character) {
  return Array.isArray(character?.skills) && character.skills.some((skill) => skill?.name === "Necromancy");
}

function silverTypes(types) {
  const withoutNote = types.replace(SILVER_ON_CRITICAL, " ");
  if (/silver/i.test(withoutNote)) return types;
  const rest = withoutNote
    .replace(/\bnormal\b/gi, "")
    .replace(/\s*\/\s*/g, "/")
    .replace(/\/{2,}/g, "/")
    .replace(/^[\s,/]+|[\s,/]+$/g, "")
    .replace(/\s{2,}/g, " ");
  return rest ? `${rest}/Silver` : "Silver";
}

/**
 * The attack text of a creature with the Necromancy upgrade: for a necromancer's undead every
 * melee and ranged entry deals Silver; anything else comes back unchanged.
 * @param {object} character
 * @param {string} creatureType "undead", "living", … (any case)
 * @param {string} attacks attack text such as "[M] 2, [R] 2"
 */
export function necromancySilverAttacks(character, creatureType, attacks) {
  if (typeof attacks !== "string") return attacks;
  if (String(creatureType ?? "").toLowerCase() !== "undead" || !hasNecromancy(character)) return attacks;
  return attacks.replace(ATTACK_ENTRY, (entry, types) => {
    if (types === undefined) return `${entry} (Silver)`;
    const head = entry.slice(0, entry.indexOf("(")).trimEnd();
    return `${head} (${silverTypes(types)})`;
  });
}
