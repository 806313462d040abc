// Using a consumable: a draught, a stone, an elixir, a tea, a torch. One unit leaves the
// inventory, its effect applies (hit points, Focus, conditions, or an effect until the next long
// rest) and any dice go to the roll log.
import { TORCH_USE, findStandardItem } from "../../data/equipment.js";
import { rollDie } from "../core/dice.js";
import { randomBase36 } from "../core/dice.js";
import { isRecord, listOf } from "../core/records.js";
import { tell, askNumbered } from "../core/ask.js";
import { applyManualConsumableEffect, registerConsumableCondition } from "./consumableEffects.js";
import { removeUnits } from "./inventory.js";

export const USE_MESSAGES = Object.freeze({
  soulstoneNotYours: (recipient) => `Only ${recipient} can consume this Soulstone.`,
  soulstoneNotDying: "A Soulstone can only be consumed at 0 HP or less.",
  staleTea: "This herbal tea is from an older batch: its brewer has made a fresh pot since, and this one has lost its virtue.",
  recharged: (creator, skill) => `${creator} recharges ${skill}.`,
  noSkillToRecharge: (creator) => `${creator} has no exhausted skill to recharge.`,
  rechargeQuestion: (creator) => `${creator} recharges one exhausted skill:`,
  invalidSkill: "Invalid skill selection.",
  applyEffect: (name, texts) => `${name}: ${texts.join(" ")}`,
  // What a use did, shown in the inventory as Buy and Sell say what they did.
  summary: (name, parts) => `${name}: ${parts.length ? parts.join(", ") : "used"}.`,
  recoveredFocus: (n) => `recovered ${n} Focus`,
  lostFocus: (n) => `lost ${n} Focus`,
  ended: (names) => `ended ${names.join(", ")}`,
  gained: (name) => `gained the ${name} Condition`,
  revived: "back on your feet with 1 HP",
});

// "Recovered 3 HP (rolled 1 + 2)." as a part of the summary.
const healPart = (roll) => roll.details.charAt(0).toLowerCase() + roll.details.slice(1).replace(/\.$/, "");

const numberOr = (value, fallback) => {
  const n = Number(value);
  return value !== null && value !== "" && Number.isFinite(n) ? n : fallback;
};
const lower = (value) => (typeof value === "string" ? value.toLowerCase() : "");
const maxFocusOf = (character) => numberOr(character?.maxFocus, 6);

/** What kind of consumable an item is, or null when it cannot be used up. */
export function consumableKind(item) {
  if (!isRecord(item) || item.isGadget) return null;
  if (item.bloodstoneCreatorId) return "bloodstone";
  if (item.soulstoneCreatorId) return "soulstone";
  if (item.elixirCreatorId) return "elixir";
  if (item.herbalTeaCreatorId || item.treasureData?.herbalTeaCreatorId) return "tea";
  if (/^euphoria draught\b/i.test(String(item.name ?? "").trim())) return "euphoria";
  const standard = item.treasureData ? undefined : findStandardItem(item.name);
  if (standard?.use) return "standard";
  if (standard?.id === "gear_torch") return "torch";
  if (lower(item.treasureData?.itemType) === "consumable" || item.category === "Consumable") return "treasure";
  return null;
}

function useRoll(label, dice, bonus, details, now) {
  const total = dice.reduce((sum, die) => sum + die, 0) + bonus;
  return {
    id: `use_${now}_${randomBase36(3)}`,
    timestamp: now,
    dieType: "d6",
    label,
    roll1: dice[0],
    total,
    details,
    healingAmount: total,
  };
}

function heal(character, amount) {
  const maxHp = numberOr(character.maxHp, numberOr(character.currentHp, 0));
  const next = { ...character, currentHp: Math.min(maxHp, numberOr(character.currentHp, 0) + amount) };
  if (next.currentHp > 0) next.activeConditions = listOf(character.activeConditions).filter((c) => c !== "Dying");
  return next;
}

function gainFocus(character, amount) {
  return { ...character, focus: Math.min(maxFocusOf(character), numberOr(character.focus, 0) + amount) };
}

function endConditions(character, names) {
  const ending = new Set(names);
  return {
    ...character,
    activeConditions: listOf(character.activeConditions).filter((c) => !ending.has(c)),
    consumableConditions: listOf(character.consumableConditions).filter((c) => !ending.has(c)),
  };
}

function healRoll(character, name, diceCount, bonus, bonusLabel, now) {
  const dice = Array.from({ length: diceCount }, () => rollDie(6));
  const formula = `${diceCount}d6${bonus ? ` + ${bonusLabel || bonus}` : ""}`;
  const roll = useRoll(`${name} (${formula})`, dice, bonus, "", now);
  roll.details = `Recovered ${roll.total} HP (rolled ${dice.join(" + ")}${bonus ? ` + ${bonus}` : ""}).`;
  return { character: heal(character, roll.total), roll };
}

// Texts of a generated consumable that say what it does when drunk.
const HEALS = /^Heals (\d+) HP/i;
const GIVES_FOCUS = /^Gives (\d+) Focus/i;
const CAUSES = /^Causes (.+?)\.?$/i;
const LOSE_FOCUS = /^Lose 1d6 Focus/i;
const HIGH = /causes the HIGH condition/i;
const ACTION_NOTE = /^Consumable: Using requires an Action/i;

function useGeneratedTreasure(character, item, now) {
  const treasure = isRecord(item.treasureData) ? item.treasureData : {};
  const texts = [...listOf(treasure.effects), ...listOf(treasure.negativeEffects)].filter((t) => typeof t === "string");
  let next = character;
  const rolls = [];
  const lasting = [];
  const parts = [];
  for (const text of texts) {
    const trimmed = text.trim();
    let match;
    if (!trimmed || ACTION_NOTE.test(trimmed)) continue;
    if ((match = HEALS.exec(trimmed))) {
      next = heal(next, Number(match[1]));
      parts.push(`recovered ${Number(match[1])} HP`);
    } else if ((match = GIVES_FOCUS.exec(trimmed))) {
      next = gainFocus(next, Number(match[1]));
      parts.push(USE_MESSAGES.recoveredFocus(Number(match[1])));
    } else if (HIGH.test(trimmed)) {
      next = registerConsumableCondition(next, "High");
      parts.push(USE_MESSAGES.gained("High"));
    } else if (LOSE_FOCUS.test(trimmed)) {
      const die = rollDie(6);
      rolls.push({ ...useRoll(`${item.name}: Lose 1d6 Focus`, [die], 0, `Lost ${die} Focus.`, now), healingAmount: undefined });
      next = { ...next, focus: Math.max(0, numberOr(next.focus, 0) - die) };
      parts.push(USE_MESSAGES.lostFocus(die));
    } else if ((match = CAUSES.exec(trimmed))) {
      next = registerConsumableCondition(next, match[1].trim());
      parts.push(USE_MESSAGES.gained(match[1].trim()));
    } else {
      lasting.push(trimmed);
      next = applyManualConsumableEffect(next, trimmed, now);
    }
  }
  return { character: next, rolls, parts, told: lasting.length ? USE_MESSAGES.applyEffect(item.name, lasting) : "" };
}

// The maker of an elixir recharges one of their exhausted skills.
function creatorRecharge(creator) {
  const exhausted = listOf(creator.skills).filter((skill) => isRecord(skill) && skill.exhausted);
  const name = creator.name || "The creator";
  if (exhausted.length === 0) {
    tell(USE_MESSAGES.noSkillToRecharge(name));
    return null;
  }
  const chosen = askNumbered(USE_MESSAGES.rechargeQuestion(name), exhausted, {
    label: (skill) => `${skill.name}${skill.className ? ` (${skill.className})` : ""}`,
    invalid: USE_MESSAGES.invalidSkill,
  });
  if (!chosen) return null;
  return {
    ...creator,
    skills: listOf(creator.skills).map((skill) => (skill === chosen ? { ...skill, exhausted: false } : skill)),
  };
}

/**
 * Uses one unit of an item.
 * @param {object} character the drinker
 * @param {string} itemId
 * @param {object} [context]
 * @param {object[]} [context.party] the roster, to find an elixir's maker
 * @param {(creatorId: string) => string|null} [context.teaBatchOf] the batch each brewer made last
 * @returns {{character: object, rolls: object[], others: object[], message: string} | null} the
 *   drinker's new record, the roll entries for the log, other characters changed (an elixir's
 *   maker) and what the use did in one sentence; null
 *   when nothing happened (the player was told why)
 */
export function useConsumable(character, itemId, { party = [], teaBatchOf = () => null, now = Date.now() } = {}) {
  const item = listOf(character?.inventory).find((candidate) => isRecord(candidate) && candidate.id === itemId);
  const kind = consumableKind(item);
  if (!kind) return null;
  let next = character;
  const rolls = [];
  const others = [];
  const parts = [];
  let message = "";
  if (kind === "bloodstone") {
    const cha = numberOr(item.bloodstoneCha ?? item.treasureData?.bloodstoneCha, 0);
    const used = healRoll(next, "Bloodstone", 1, cha, `${cha} CHA`, now);
    next = used.character;
    rolls.push(used.roll);
    parts.push(healPart(used.roll));
  } else if (kind === "soulstone") {
    const recipient = String(item.soulstoneRecipient ?? item.treasureData?.soulstoneRecipient ?? "").trim();
    if (recipient.toLowerCase() !== String(character.name ?? "").trim().toLowerCase()) {
      tell(USE_MESSAGES.soulstoneNotYours(recipient || "its named recipient"));
      return null;
    }
    if (numberOr(character.currentHp, 0) > 0) {
      tell(USE_MESSAGES.soulstoneNotDying);
      return null;
    }
    next = endConditions({ ...next, currentHp: 1, unwaveringActive: false }, ["Dying", "Unconscious"]);
    parts.push(USE_MESSAGES.revived);
  } else if (kind === "elixir") {
    next = gainFocus(next, 1);
    parts.push(USE_MESSAGES.recoveredFocus(1));
    const creatorId = item.elixirCreatorId;
    if (creatorId === character.id) {
      const recharged = creatorRecharge(next);
      if (recharged) next = recharged;
    } else {
      const creator = listOf(party).find((member) => isRecord(member) && member.id === creatorId);
      const recharged = creator ? creatorRecharge(creator) : null;
      if (recharged) others.push(recharged);
    }
  } else if (kind === "tea") {
    const creatorId = String(item.herbalTeaCreatorId ?? item.treasureData?.herbalTeaCreatorId ?? "");
    const batch = item.herbalTeaBatch ?? item.treasureData?.herbalTeaBatch;
    const latest = teaBatchOf(creatorId);
    if (latest !== null && latest !== undefined && batch !== undefined && String(latest) !== String(batch)) {
      tell(USE_MESSAGES.staleTea);
      return null;
    }
    const wis = numberOr(item.herbalTeaWis ?? item.treasureData?.herbalTeaWis, 0);
    const used = healRoll(next, "Herbal tea", 1, wis, `${wis} WIS`, now);
    next = gainFocus(used.character, 1);
    rolls.push(used.roll);
    parts.push(healPart(used.roll), USE_MESSAGES.recoveredFocus(1));
  } else if (kind === "euphoria") {
    next = registerConsumableCondition(next, "High");
    parts.push(USE_MESSAGES.gained("High"));
  } else if (kind === "standard") {
    const use = findStandardItem(item.name).use;
    if (use.heal) {
      const used = healRoll(next, item.name, use.heal.dice, use.heal.bonus, "", now);
      next = used.character;
      rolls.push(used.roll);
      parts.push(healPart(used.roll));
    }
    if (use.focus) {
      next = gainFocus(next, use.focus);
      parts.push(USE_MESSAGES.recoveredFocus(use.focus));
    }
    if (use.ends) {
      const active = listOf(next.activeConditions);
      const ending = use.ends.filter((name) => active.includes(name));
      if (ending.length) parts.push(USE_MESSAGES.ended(ending));
      next = endConditions(next, use.ends);
    }
  } else if (kind === "torch") {
    message = TORCH_USE.message;
  } else {
    const used = useGeneratedTreasure(next, item, now);
    next = used.character;
    rolls.push(...used.rolls);
    parts.push(...used.parts);
    message = used.told;
  }
  next = removeUnits(next, itemId, 1);
  if (message) tell(message);
  return { character: next, rolls, others, message: USE_MESSAGES.summary(item.name, parts) };
}
