// Facts the sheet reads from a skill's rules text: the attribute of its own test and the
// recharge, critical-effect and bare-hands flags. The wording of every description is written
// to satisfy these rules, so they are deliberately strict.

const ATTRIBUTE_TEST = /\b(?:make|attempt|making)\s+(?:an?\s+)?(?:successful\s+)?(STR|DEX|CON|INT|WIS|CHA)\s+(?:test|roll)s?\b/i;
const YOU_BEFORE = /\b(?:you|your)\b/i;
const OPENS_WITH_ACTION = /^\s*(?:make|attempt)/i;
const BY_SPENDING = /by spending/i;
const YOU_ROLL = /\byou roll\s+(STR|DEX|CON|INT|WIS|CHA)\b/i;

const RECHARGE = /\brecharge (?:this skill|it)\b/i;
const CRITICAL_FOCUS = /critical[^.]{0,100}spend 1 focus|spend 1 focus[^.]{0,100}critical/i;

const BARE_HANDS_NAME_WORDS = ["claw", "natural weapon", "brawler", "iron fist"];
const BARE_HANDS_TEXT_PHRASES = [
  "do not suffer disadvantage",
  "have no disadvantage",
  "no disadvantage",
  "count as one-handed melee weapon",
];

/**
 * The attribute of the skill's own test, or null. Each sentence piece is checked in order; a
 * "make/attempt … ATTR test" counts only when the player is the one testing ("you"/"your"
 * before it, the piece opens with the verb, or the piece pays "by spending").
 * @param {string} description
 * @returns {"STR"|"DEX"|"CON"|"INT"|"WIS"|"CHA"|null}
 */
export function skillTestAttribute(description) {
  const pieces = String(description ?? "").split(/[.!?]/);
  for (const piece of pieces) {
    const test = ATTRIBUTE_TEST.exec(piece);
    if (test) {
      const accepted =
        YOU_BEFORE.test(piece.slice(0, test.index)) ||
        OPENS_WITH_ACTION.test(piece) ||
        BY_SPENDING.test(piece);
      if (accepted) return test[1].toUpperCase();
    }
    const roll = YOU_ROLL.exec(piece);
    if (roll) return roll[1].toUpperCase();
  }
  return null;
}

/** Flag R: the text offers to recharge the skill (the sheet's "Recharge" action). */
export function hasRechargeFlag(description) {
  return RECHARGE.test(String(description ?? ""));
}

/** Flag C: a critical lets the player spend 1 Focus for an extra effect. */
export function hasCriticalFocusFlag(description) {
  return CRITICAL_FOCUS.test(String(description ?? ""));
}

/**
 * Flag B: owning this skill lets bare-hands attacks roll without disadvantage.
 * @param {{name?: string, description?: string}} skill
 */
export function canRollBareHandsNormally(skill) {
  const name = String(skill?.name ?? "").toLowerCase();
  const text = String(skill?.description ?? "").toLowerCase();
  return (
    BARE_HANDS_NAME_WORDS.some((word) => name.includes(word)) ||
    BARE_HANDS_TEXT_PHRASES.some((phrase) => text.includes(phrase))
  );
}
