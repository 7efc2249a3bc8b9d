#import "VTRObjCBridge.h"

#include <QDateTime>
#include <QVariantList>

#include <cstring>

namespace VTRObjCBridge {

QString toQString(NSString* string)
{
    return string ? QString::fromUtf8([string UTF8String]) : QString();
}

std::optional<QString> toOptionalQString(NSString* string)
{
    return string ? std::optional<QString>(toQString(string)) : std::nullopt;
}

NSString* toNSString(const QString& string)
{
    return [NSString stringWithUTF8String:string.toUtf8().constData()];
}

NSString* toNSString(const std::optional<QString>& string)
{
    return string ? toNSString(*string) : nil;
}

QUrl toQUrl(NSURL* url)
{
    return url ? QUrl(toQString([url absoluteString])) : QUrl();
}

NSURL* toNSURL(const QUrl& url)
{
    return url.isEmpty() ? nil : [NSURL URLWithString:toNSString(url.toString(QUrl::FullyEncoded))];
}

QVariant toQVariant(id object)
{
    if (!object || [object isKindOfClass:[NSNull class]]) {
        return QVariant::fromValue(nullptr);
    }
    if ([object isKindOfClass:[NSString class]]) {
        return toQString(object);
    }
    if ([object isKindOfClass:[NSNumber class]]) {
        NSNumber* number = object;
        const char* type = [number objCType];
        // BOOL is a signed char, and a C bool encodes as 'B': both are truth values.
        if (std::strcmp(type, @encode(BOOL)) == 0 || std::strcmp(type, "B") == 0) {
            return bool([number boolValue]);
        }
        if (std::strcmp(type, @encode(float)) == 0 || std::strcmp(type, @encode(double)) == 0) {
            return [number doubleValue];
        }
        if (std::strcmp(type, @encode(unsigned long long)) == 0 || std::strcmp(type, @encode(unsigned long)) == 0) {
            const unsigned long long value = [number unsignedLongLongValue];
            if (value > static_cast<unsigned long long>(std::numeric_limits<qint64>::max())) {
                return double(value);
            }
        }
        return qint64([number longLongValue]);
    }
    if ([object isKindOfClass:[NSDate class]]) {
        return QDateTime::fromMSecsSinceEpoch(qint64([object timeIntervalSince1970] * 1000.0), Qt::UTC);
    }
    if ([object isKindOfClass:[NSURL class]]) {
        return toQUrl(object);
    }
    if ([object isKindOfClass:[NSArray class]]) {
        QVariantList list;
        for (id element in (NSArray*)object) {
            list.append(toQVariant(element));
        }
        return list;
    }
    if ([object isKindOfClass:[NSDictionary class]]) {
        return toQVariantMap(object);
    }
    return toQString([object description]);
}

QVariantMap toQVariantMap(NSDictionary* dictionary)
{
    QVariantMap map;
    for (id key in dictionary) {
        const QString name = [key isKindOfClass:[NSString class]] ? toQString(key) : toQString([key description]);
        map.insert(name, toQVariant([dictionary objectForKey:key]));
    }
    return map;
}

std::optional<QVariantMap> toOptionalQVariantMap(NSDictionary* dictionary)
{
    return dictionary ? std::optional<QVariantMap>(toQVariantMap(dictionary)) : std::nullopt;
}

id toObject(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Nullptr:
    case QMetaType::UnknownType:
        return [NSNull null];
    case QMetaType::Bool:
        return [NSNumber numberWithBool:value.toBool()];
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
        return [NSNumber numberWithLongLong:value.toLongLong()];
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return [NSNumber numberWithUnsignedLongLong:value.toULongLong()];
    case QMetaType::Double:
    case QMetaType::Float:
        return [NSNumber numberWithDouble:value.toDouble()];
    case QMetaType::QUrl:
        return toNSURL(value.toUrl()) ?: (id)[NSNull null];
    case QMetaType::QDateTime:
        return [NSDate dateWithTimeIntervalSince1970:double(value.toDateTime().toMSecsSinceEpoch()) / 1000.0];
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        NSMutableArray* array = [NSMutableArray array];
        for (const QVariant& element : value.toList()) {
            [array addObject:toObject(element)];
        }
        return array;
    }
    case QMetaType::QVariantMap:
        return toNSDictionary(value.toMap());
    default:
        return toNSString(value.toString());
    }
}

NSDictionary* toNSDictionary(const QVariantMap& map)
{
    NSMutableDictionary* dictionary = [NSMutableDictionary dictionaryWithCapacity:NSUInteger(map.size())];
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        [dictionary setObject:toObject(it.value()) forKey:toNSString(it.key())];
    }
    return dictionary;
}

NSError* toNSError(const VTRError& error)
{
    NSDictionary* info = [NSDictionary dictionaryWithObject:toNSString(error.localizedDescription)
                                                     forKey:NSLocalizedDescriptionKey];
    return [NSError errorWithDomain:toNSString(error.domain) code:NSInteger(error.code) userInfo:info];
}

ThreadScope::ThreadScope() : m_registered(GSRegisterCurrentThread()), m_pool([[NSAutoreleasePool alloc] init]) {}

ThreadScope::~ThreadScope()
{
    [m_pool drain];
    if (m_registered) {
        GSUnregisterCurrentThread();
    }
}

} // namespace VTRObjCBridge
