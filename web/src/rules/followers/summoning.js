// Summoning from a stat block on the sheet: a creature the character can call (an Evenfall
// servant, the mechling, an undead minion, the wolf) joins its followers.
import { randomBase36 } from "../core/dice.js";
import { listOf } from "../core/records.js";
import { WOLF_FOLLOWER_ID, createFollower, lower, requireCharacter } from "./followerRecord.js";
import { WOLF_NAME } from "./automaticFollowers.js";
import { recruitMechling, withoutDismissalsOf } from "./bestiary.js";
import { summonEvenfallPet } from "./evenfallSummons.js";

export const SUMMON_LABEL = "Summon";

const EVENFALL_BLOCK_PREFIX = "summon_evenfall_";
const TYPES = { Living: "living", "Non-living": "non-living", Construct: "non-living", Undead: "undead" };

// Mirror clones come from using Army of one, which counts them; they are not called one by one.
const CLONES_BLOCK_ID = "summon_mirror_clones";

/** Whether the block stands for a creature the character can call but does not have. */
export function isSummonable(block) {
  return Boolean(block) && block.isCurrentlyRecruited === false && block.id !== CLONES_BLOCK_ID;
}

const spacesOf = (movement) => {
  const spaces = Number.parseInt(String(movement ?? ""), 10);
  return Number.isInteger(spaces) && spaces > 0 ? spaces : 6;
};

const listed = (values) => (listOf(values).length > 0 ? [...values] : undefined);

/**
 * The character with the block's creature among its followers. Evenfall servants come through
 * their summoning rule and the mechling through the follower sync; every other creature is a new
 * follower with the id "follower_" + ms + "_" + 3 base-36 characters. Calling a creature again
 * takes back what its removals listed as dismissed.
 * @returns the character unchanged when the block cannot be summoned
 */
export function summonFromStatBlock(character, block, now = Date.now()) {
  requireCharacter(character, "summonFromStatBlock");
  if (!isSummonable(block)) return character;
  if (block.id.startsWith(EVENFALL_BLOCK_PREFIX)) return summonEvenfallPet(character, block.id.slice(EVENFALL_BLOCK_PREFIX.length));
  if (block.id === "summon_mechling") return recruitMechling(character);

  const wolf = block.id === "summon_wolf_companion";
  const baseName = wolf ? WOLF_NAME : block.baseName || block.name;
  const follower = createFollower({
    id: `follower_${now}_${randomBase36(3)}`,
    name: baseName,
    baseName,
    type: TYPES[block.creatureType] ?? "living",
    maxHp: block.maxHp,
    currentHp: block.maxHp,
    attacks: block.attacks,
    spacesPerMovement: spacesOf(block.movement),
    isMount: Boolean(block.isMount),
    isFlying: Boolean(block.isFlying),
    ...(block.defense !== null && block.defense !== undefined ? { defense: block.defense } : {}),
    ...(block.senses ? { senses: block.senses } : {}),
    ...(listed(block.immunities) ? { immunities: listed(block.immunities) } : {}),
    ...(listed(block.resistances) ? { resistances: listed(block.resistances) } : {}),
    ...(listed(block.vulnerabilities) ? { vulnerabilities: listed(block.vulnerabilities) } : {}),
    ...(block.specialFeatures ? { specialFeatures: block.specialFeatures } : {}),
    ...(block.abilities ? { abilities: block.abilities } : {}),
    ...(block.source ? { source: block.source } : {}),
  });
  const next = { ...character, followers: [...listOf(character.followers), follower] };
  if (Array.isArray(character.dismissedFollowerIds)) {
    const ids = wolf ? [WOLF_FOLLOWER_ID, lower(block.baseName)] : [];
    next.dismissedFollowerIds = withoutDismissalsOf(character.dismissedFollowerIds, lower(baseName), ids);
  }
  return next;
}
