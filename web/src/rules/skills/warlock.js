// The Warlock's blood and Evenfall skills: the links, stones and skins a use makes, the blood they
// cost, the servant given up for a boon, and what a successful blood test adds.
import { askNumbered, askText, tell } from "../core/ask.js";
import { rollDie } from "../core/dice.js";
import { isRecord, listOf, ownsSkill } from "../core/records.js";
import { numberOr } from "../sheet/readers.js";
import { bloodstoneItem, soulstoneItem, withMadeItem } from "./crafted.js";
import { damageSelf, gainFocus, healSelf, markSkills, otherExhaustedSkills, skillName, skillRollEntry, withConditions } from "./skillUse.js";

export const WARLOCK_TEXTS = Object.freeze({
  noFollower: "No active Evenfall follower.",
  chooseFollower: "Choose an active Evenfall follower:",
  invalidFollower: "Invalid follower selection.",
  recipientQuestion: "Who is the recipient? (enter name)",
  recipientRequired: "A recipient name is required.",
  nothingToSacrifice: "No active Evenfall follower to sacrifice.",
  sacrificeQuestion: "Which Evenfall follower do you sacrifice? (ACTIVE marked)",
  sacrificeInactive: "Only an active Evenfall follower can be sacrificed.",
  noOtherExhausted: "No other exhausted skill is available.",
  bloodTapQuestion: "Choose an exhausted skill to recharge:",
  invalidSkill: "Invalid skill selection.",
});

/** One d6 for the Warlock's skills. */
export function warlockDie() {
  return rollDie(6);
}

const EVENFALL_NAME = /^Evenfall (Imp|Hound|Succubus|Voidlord|Nightmare)$/i;

function followerName(follower) {
  return String(follower.baseName || follower.name || "");
}

export function isActiveEvenfall(follower) {
  return isRecord(follower) && (follower.isEvenfall === true || EVENFALL_NAME.test(followerName(follower)));
}

export function activeEvenfallFollowers(character) {
  return listOf(character?.followers).filter(isActiveEvenfall);
}

const followerLine = (v) => `${v.name} (${v.currentHp}/${v.maxHp} HP)`;

/** The question of which of several active Evenfall followers a skill works through. */
export function evenfallQuestion(active) {
  return { heading: WARLOCK_TEXTS.chooseFollower, options: active.map(followerLine), invalid: WARLOCK_TEXTS.invalidFollower };
}

/** The Evenfall follower a skill works through: the only one, or the one the player picks. */
export function pickEvenfall(character) {
  const active = activeEvenfallFollowers(character);
  if (active.length === 0) {
    tell(WARLOCK_TEXTS.noFollower);
    return null;
  }
  if (active.length === 1) return active[0];
  return askNumbered(WARLOCK_TEXTS.chooseFollower, active, { label: followerLine, invalid: WARLOCK_TEXTS.invalidFollower });
}

// ---------------------------------------------------------------------------------------------
// Effects

function effectsOf(character) {
  return listOf(character?.warlockEffects);
}

/** The effects with this one in place of any earlier effect of its id. */
function withEffect(character, effect) {
  return { ...character, warlockEffects: [...effectsOf(character).filter((e) => e?.id !== effect.id), effect] };
}

export function activeSacrificeKind(character) {
  return effectsOf(character).find((effect) => effect?.id === "sacrifice")?.kind;
}

const hasGate = (character) => character?.specialization === "Pactmaster" || ownsSkill(character, "Evenfall gate");
const hasSoulLink = (character) => character?.specialization === "Pactmaster" || ownsSkill(character, "Soul link");

// ---------------------------------------------------------------------------------------------
// Sacrifice

// The servants in the order the question lists them, each with the boon it leaves behind.
export const SACRIFICE_BOONS = Object.freeze([
  { name: "Evenfall Imp", text: "Firebolt +1 damage; Immune to Fire damage", defense: 0, movement: 0, conditions: [] },
  { name: "Evenfall Hound", text: "Darkvision; Magesight", defense: 0, movement: 0, conditions: ["Darkvision", "Magesight"] },
  { name: "Evenfall Succubus", text: "Shadowbolt +1 damage; Immune to Chaos damage", defense: 0, movement: 0, conditions: [] },
  { name: "Evenfall Voidlord", text: "Defense 2", defense: 2, movement: 0, conditions: [] },
  { name: "Evenfall Nightmare", text: "Movement 10", defense: 0, movement: 10, conditions: [] },
]);

function activeServant(character, servantName) {
  const id = `evenfall_servant_${servantName.split(" ")[1].toLowerCase()}`;
  return activeEvenfallFollowers(character).find(
    (follower) => followerName(follower).toLowerCase() === servantName.toLowerCase() || follower.id === id,
  );
}

function sacrifice(character) {
  if (activeEvenfallFollowers(character).length === 0) {
    tell(WARLOCK_TEXTS.nothingToSacrifice);
    return null;
  }
  const boon = askNumbered(WARLOCK_TEXTS.sacrificeQuestion, SACRIFICE_BOONS, {
    label: (b) => `${b.name}${activeServant(character, b.name) ? " — ACTIVE" : ""}`,
    invalid: WARLOCK_TEXTS.invalidFollower,
  });
  if (!boon) return null;
  const servant = activeServant(character, boon.name);
  if (!servant) {
    tell(WARLOCK_TEXTS.sacrificeInactive);
    return null;
  }
  const previous = effectsOf(character).find((effect) => effect?.id === "sacrifice");
  const previousGrants = listOf(previous?.grantedConditions);
  const kept = listOf(character.activeConditions).filter((condition) => !previousGrants.includes(condition));
  const grantedConditions = boon.conditions.filter((condition) => !kept.includes(condition));
  const dismissed = listOf(character.dismissedFollowerIds);
  const newDismissals = [servant.id, followerName(servant).toLowerCase()].filter(
    (entry) => entry && !dismissed.some((old) => String(old).toLowerCase() === String(entry).toLowerCase()),
  );
  return withEffect(
    {
      ...character,
      activeConditions: [...kept, ...grantedConditions],
      followers: listOf(character.followers).filter((follower) => follower !== servant),
      dismissedFollowerIds: [...dismissed, ...newDismissals],
    },
    {
      id: "sacrifice",
      name: `Sacrifice — ${boon.name}: ${boon.text}`,
      kind: boon.name,
      defense: boon.defense,
      movement: boon.movement,
      grantedConditions,
    },
  );
}

// ---------------------------------------------------------------------------------------------
// The toggle

function soulstone(character, result) {
  const answer = askText(WARLOCK_TEXTS.recipientQuestion, character.name ?? "");
  if (answer === null || answer === undefined) return null;
  const recipient = String(answer).trim();
  if (!recipient) {
    tell(WARLOCK_TEXTS.recipientRequired);
    return null;
  }
  return withMadeItem(result, "soulstone", soulstoneItem(character, recipient));
}

function masochism(result, onAddRoll) {
  const d = warlockDie();
  const f = warlockDie();
  onAddRoll?.(
    skillRollEntry("masochism", { label: "Masochism", roll1: d, total: d, details: `${d} True damage; rolled ${f} Focus recovery.` }),
  );
  return withConditions(gainFocus(damageSelf(result, d), f), "Pained");
}

function mortalCoil(result, onAddRoll) {
  const d = warlockDie();
  const heal = d + 1;
  onAddRoll?.(
    skillRollEntry("mortal", {
      label: "Mortal coil (1d6+1)",
      roll1: d,
      total: heal,
      details: `Heals ${heal} HP and deals ${heal} True damage to the target.`,
    }),
  );
  return healSelf(result, heal);
}

/**
 * Uses a Warlock skill whose use is more than its exhaust mark.
 * @returns {object|null|undefined} the new record; null when cancelled or refused (the player is
 *   told why); undefined for a skill this does not handle (an exhausted one but "Sacrifice")
 */
export function toggleWarlock(character, skill, effectiveAttrs, onAddRoll) {
  if (!isRecord(character) || !isRecord(skill)) return undefined;
  if (skill.exhausted === true && skill.name !== "Sacrifice") return undefined;
  const result = () => markSkills(character, { [skill.id]: true });
  switch (skill.name) {
    case "Blood link": {
      const follower = pickEvenfall(character);
      if (!follower) return null;
      const name = `Blood link${hasSoulLink(character) ? " (Soul link)" : ""}: ${follower.name}`;
      return withEffect(result(), { id: "bloodlink", followerId: follower.id, name });
    }
    case "Bloodstone":
      return withMadeItem(result(), "bloodstone", bloodstoneItem(character, effectiveAttrs));
    case "Soulstone":
      return soulstone(character, result());
    case "Leathery skin":
      return withEffect(result(), { id: "leathery", name: "Leathery skin — Defense 1", defense: 1 });
    case "Masochism":
      return masochism(result(), onAddRoll);
    case "Mortal coil":
      return mortalCoil(result(), onAddRoll);
    case "Wreath of the Evenfall":
      return damageSelf(withEffect(result(), { id: "wreath", name: "Wreath of the Evenfall" }), 1);
    case "Sacrifice":
      return sacrifice(character);
    default:
      return undefined;
  }
}

// ---------------------------------------------------------------------------------------------
// Blood tap and the blood tests

/** "Blood tap": the Warlock's own blood recharges another exhausted skill. */
export function useBloodTap(character, skill, onAddRoll) {
  const candidates = otherExhaustedSkills(character, skill?.id);
  if (candidates.length === 0) {
    tell(WARLOCK_TEXTS.noOtherExhausted);
    return null;
  }
  const chosen = askNumbered(WARLOCK_TEXTS.bloodTapQuestion, candidates, {
    label: skillName,
    invalid: WARLOCK_TEXTS.invalidSkill,
  });
  if (!chosen) return null;
  const d = warlockDie();
  onAddRoll?.(
    skillRollEntry("bloodtap", { label: "Blood tap", roll1: d, total: d, details: `Suffer ${d} True damage; recharge ${chosen.name}.` }),
  );
  return damageSelf(markSkills(character, { [skill.id]: true, [chosen.id]: false }), d);
}

function bloodFunnel(character, result, followerId) {
  const follower = listOf(character.followers).find((f) => isRecord(f) && f.id === followerId);
  if (!follower) return { patch: {} };
  const gate = hasGate(character);
  const critical = result.isCritical === true;
  const total = numberOr(result.total, 0);
  const missing = Math.max(0, numberOr(follower.maxHp, 0) - numberOr(follower.currentHp, 0));
  const heal = Math.max(0, Math.min(missing, gate && critical ? total * 2 : total));
  const hurt = gate || critical ? 0 : heal;
  const note = ` · ${follower.name} heals ${heal} HP${hurt > 0 ? `; caster loses ${hurt} HP` : ""}.`;
  const followers = listOf(character.followers).map((f) =>
    f === follower ? { ...f, currentHp: numberOr(f.currentHp, 0) + heal } : f,
  );
  if (hurt === 0) return { patch: { followers }, note };
  const { currentHp, activeConditions } = damageSelf(character, hurt);
  return { patch: { followers, currentHp, activeConditions }, note };
}

/**
 * What a successful test of a Warlock blood skill does: a patch for the record (empty when
 * nothing) and a note for the end of the test's details, if any. The test result is only read.
 */
export function warlockRollEffect(character, skill, result, followerId) {
  if (!isRecord(character) || !isRecord(skill) || !isRecord(result) || result.isSuccess !== true) return { patch: {} };
  switch (skill.name) {
    case "Siphon blood": {
      const { currentHp, activeConditions } = healSelf(character, numberOr(result.total, 0));
      return { patch: { currentHp, activeConditions } };
    }
    case "Blood funnel":
      return bloodFunnel(character, result, followerId);
    case "Firebolt":
    case "Shadowbolt": {
      const boosted = skill.name === "Firebolt" ? "Evenfall Imp" : "Evenfall Succubus";
      return activeSacrificeKind(character) === boosted ? { patch: {}, note: " · Sacrifice: +1 damage." } : { patch: {} };
    }
    default:
      return { patch: {} };
  }
}

/**
 * What a successful test of a Warlock blood skill adds to the sheet's update, as a patch (empty
 * when nothing); the test result's details may gain a line saying so.
 */
export function applyWarlockRoll(character, skill, result, followerId) {
  const { patch, note } = warlockRollEffect(character, skill, result, followerId);
  if (note) result.details = `${result.details ?? ""}${note}`;
  return patch;
}

