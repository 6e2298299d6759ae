/*
 * Every change method throws runtime_error through refuse, carrying the reason given at
 * construction, while the read methods in the header return empty lists.
 */
#include "Persistence/UnavailableStore.h"

#include <stdexcept>

namespace bramlo {

void UnavailableStore::upsert(const Reminder&) { refuse(); }
void UnavailableStore::upsert(const std::vector<Reminder>&) { refuse(); }
void UnavailableStore::deleteReminder(const Uuid&) { refuse(); }
void UnavailableStore::upsert(const std::vector<Todo>&) { refuse(); }
void UnavailableStore::deleteTodo(const Uuid&) { refuse(); }

void UnavailableStore::refuse() const { throw std::runtime_error(reason_); }

} // namespace bramlo
