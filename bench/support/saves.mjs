// The portable save the page benchmarks boot with: 50 characters of 12 skills and 20 items each.


const CLASSES = ["Cleric", "Diplomatic", "Fighter", "Monk", "Rogue", "Tinker", "Warlock", "Wizard"];
const RACES = ["Human", "Elf", "Dwarf", "Halfling", "Orc"];

function benchCharacter(index) {
  const id = `char_${1730000000000 + index}_${(index * 7919).toString(36).padStart(4, "0").slice(-4)}`;
  return {
    id,
    name: `Wanderer ${index + 1}`,
    race: RACES[index % RACES.length],
    class: CLASSES[index % CLASSES.length],
    level: 1 + (index % 10),
    attributes: { strength: 2 + (index % 3), agility: 1 + (index % 4), mind: 2, spirit: 1 + (index % 2) },
    currentHp: 12 + index,
    focus: 3,
    skills: Array.from({ length: 12 }, (_, s) => ({
      name: `Technique ${s + 1}`,
      type: ["Passive", "Rest", "Fail", "Focus", "Spell"][s % 5],
      description: "A practised move learned on the long roads; it steadies the hand and sharpens the eye when the fight turns.",
      exhausted: s % 4 === 0,
    })),
    inventory: Array.from({ length: 20 }, (_, n) => ({ id: `item_${index}_${n}`, name: `Travel gear ${n + 1}`, quantity: 1 + (n % 3), notes: "Worn but serviceable." })),
    conditions: [],
    followers: [],
    notes: "Met the caravan at the river ford; owes the ferryman a favour.",
  };
}

export function benchSave() {
  const characters = Array.from({ length: 50 }, (_, i) => benchCharacter(i));
  return { version: 2, characters, treasureVault: [], activeCharacterId: characters[0].id, savedAt: new Date(0).toISOString() };
}
